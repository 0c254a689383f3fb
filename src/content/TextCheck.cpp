/*
 * Gathers the English texts a player can meet and either writes them out as a translation template
 * or compares them with the template and catalogues on disk. Both commands parse their arguments,
 * read sources.json and run Extract, which returns a map from each distinct text to where it was
 * found and how long it may be. The extract command turns that map into the template file. The
 * check command also loads the "fit" groups, compares the map with the template first, then each
 * catalogue with the template, adding report lines to the caller's string. Template keys and
 * length limits must therefore be collected before the first catalogue is read.
 */
#include "content/TextCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/text/PoError.h"
#include "engine/text/PoReader.h"
#include "engine/text/TextCatalogue.h"
#include "engine/text/TextSources.h"

namespace earshot {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "Languages";
constexpr const char* kTemplate = "earshot.pot";
// The longest a word the screen reader says of a control ("button", "{0} percent") may be.
constexpr std::size_t kMaxShortText = 40;

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk, so a Windows line end still has its '\r'
    // here.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Args {
    fs::path root;
    bool complete = false;
};

Args ParseArgs(int argc, const char* const* argv) {
    Args a;
    a.root = engine::Resources::ResolveRoot();
    // Starts at 0, so the caller passes only the options, without program or command names.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // With "--assets" as the last word there is no value to take, and it ends in the error
        // below. Given twice, the last folder wins.
        if (arg == "--assets" && i + 1 < argc) a.root = argv[++i];
        else if (arg == "--complete") a.complete = true;
        else throw std::runtime_error("unknown argument '" + arg + "' (use --assets ROOT, --complete)");
    }
    return a;
}

// A text found in the data, with where it was first seen and, when it must fit one line of the
// screen, the most characters it may have (0: no limit).
struct Found {
    std::string where;
    std::size_t limit = 0;
};

// Which texts must fit one line, from sources.json's "fit": each group names files ("data/menu.json")
// or folders ("Levels") and the most characters a one-line text of theirs may have in any language.
// A text of those files is one line when it has no full stop, no line break and at most twice the limit.
struct FitGroup {
    std::vector<std::string> in;
    std::size_t characters = 0;
};

// Characters, not bytes: "ñ" is one.
std::size_t Characters(const std::string& text) {
    // Counts the bytes that start a UTF-8 character by skipping continuation bytes (binary
    // 10xxxxxx). "ñ" is C3 B1: C3 counts, B1 masks to 0x80 and does not. A combining accent
    // written as its own code point counts as one more.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

using Texts = std::map<std::string, Found>;

// Goes through the JSON folders, then the line folders, then the texts of the code. A text met
// again keeps its first place, so this order decides which file a report names. Without fit groups
// only the code's texts get a limit.
Texts Extract(const fs::path& root, const engine::TextSources& sources, const std::vector<FitGroup>& fit = {}) {
    Texts out;
    auto add = [&](const std::string& text, const std::string& where, std::size_t limit) {
        auto [it, fresh] = out.emplace(text, Found{where, limit});
        // The strictest limit wins, whatever the order: 0 then 40 gives 40, 40 then 30 gives 30,
        // and a later 0 changes nothing.
        if (!fresh && limit && (!it->second.limit || limit < it->second.limit)) it->second.limit = limit;
    };
    for (const auto& folder : sources.Folders()) {
        const fs::path dir = root / folder;
        // A listed folder that does not exist is passed over, not reported.
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json" && e.path().filename().string().front() != '_') files.push_back(e.path());
        // Directory iteration has no defined order; sorting keeps the first place of a repeated
        // text, and so the template, the same on every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            // Forward slashes on every platform, as the names under "fit" are compared with this
            // string.
            const std::string where = (fs::path(folder) / file.filename()).generic_string();
            nlohmann::json data;
            try {
                data = nlohmann::json::parse(ReadFile(file));
            } catch (const std::exception&) {
                continue;   // a broken data file is the levels check's and the game's to report
            }
            // A group matches by file or by folder, and the last match in sources.json wins. With
            // "data" at 30 followed by "data/menu.json" at 20, the menu gets 20; listed the other
            // way round it gets 30.
            std::size_t limit = 0;
            for (const auto& group : fit)
                if (std::find(group.in.begin(), group.in.end(), where) != group.in.end() ||
                    std::find(group.in.begin(), group.in.end(), folder) != group.in.end())
                    limit = group.characters;
            sources.Collect(data, folder, [&](const std::string& text) {
                // With a limit of 20, a text of 21 to 40 characters still counts as one line and
                // is later reported as too long. From 41 on it is taken for running text and gets
                // no limit.
                const bool oneLine = limit && Characters(text) <= limit * 2 && text.find_first_of(".\n") == std::string::npos;
                add(text, where, oneLine ? limit : 0);
            });
        }
    }
    for (const auto& folder : sources.LineFolders()) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::istringstream lines(ReadFile(file));
            std::string line;
            while (std::getline(lines, line)) {
                // getline removes only the '\n'. Without this, a file with Windows line ends would
                // give texts ending in '\r', different from the same lines elsewhere.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) add(line, (fs::path(folder) / file.filename()).generic_string(), 0);
            }
        }
    }
    // Added last, so a text the data also has keeps its data file as its place but still gets the
    // limit of 40, unless its own is lower.
    for (const auto& text : sources.CodeTexts()) add(text, "the screen reader", kMaxShortText);
    return out;
}

engine::TextSources ReadSources(const fs::path& root) {
    const fs::path file = root / kFolder / "sources.json";
    return engine::TextSources::FromJson(nlohmann::json::parse(ReadFile(file)), file.string());
}

std::vector<FitGroup> ReadFit(const fs::path& root) {
    const fs::path file = root / kFolder / "sources.json";
    const auto rules = nlohmann::json::parse(ReadFile(file));
    std::vector<FitGroup> out;
    if (!rules.contains("fit")) return out;
    const auto& fit = rules.at("fit");
    // Always throws, so the code after each call can rely on the shape just tested.
    auto bad = [&] {
        throw std::runtime_error(file.string() + ": \"fit\" must be a list of {\"in\": [files or folders], "
                                                 "\"characters\": a number above 0}");
    };
    if (!fit.is_array()) bad();
    for (const auto& g : fit) {
        // The tests run left to right, each making the next one's access valid. Negative and
        // fractional numbers are not unsigned and fail there; 0 needs its own test, because a
        // limit of 0 means none elsewhere.
        if (!g.is_object() || !g.contains("in") || !g.at("in").is_array() || !g.contains("characters") ||
            !g.at("characters").is_number_unsigned() || g.at("characters").get<std::size_t>() == 0)
            bad();
        FitGroup group;
        for (const auto& where : g.at("in")) {
            if (!where.is_string()) bad();
            group.in.push_back(where.get<std::string>());
        }
        group.characters = g.at("characters").get<std::size_t>();
        out.push_back(std::move(group));
    }
    return out;
}

// The placeholders of a text, in order of first use: "{0}", "{element}".
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset sorts its items and keeps repeats, so comparing two of them ignores word order
    // but not counts. "{0} of {1}" equals "{1}: {0}", but not "{0} of {1}, {0}".
    std::multiset<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace stands for a literal one, so both are stepped over: "{{0}" yields no
        // placeholder.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i);
        // No closing brace is left in the text, so no later placeholder can be complete either.
        if (close == std::string::npos) break;
        out.insert(text.substr(i, close - i + 1));
        i = close;
    }
    return out;
}

std::string Shorten(const std::string& text) {
    std::string one;
    // Line breaks become spaces so that each report stays on one line.
    for (char c : text) one += c == '\n' ? ' ' : c;
    // Counted in bytes: 60 stay whole, while 61 are cut to 57 plus three dots, 60 again.
    return one.size() > 60 ? one.substr(0, 57) + "..." : one;
}

} // namespace

int RunTextsExtract(int argc, const char* const* argv, std::string& out) {
    try {
        const Args args = ParseArgs(argc, argv);
        // No fit groups are passed, since limits are not written to the template.
        const Texts texts = Extract(args.root, ReadSources(args.root));
        std::string pot = "# The game's texts, in English: the template for each language's catalogue.\n"
                          "# Written by `earshot texts extract`; translate in Languages/<code>.po.\n"
                          "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
        // This entry and the next come from no data file. They carry a msgctxt, by which the check
        // tells them from the data's texts.
        pot += "\n#. The language's name in itself, for the Language control\nmsgctxt \"language name\"\nmsgid "
               "\"English\"\nmsgstr \"\"\n";
        pot += "\n#. What separates groups of three digits in a spoken number\nmsgctxt \"digit group separator\"\n"
               "msgid \",\"\nmsgstr \"\"\n";
        // The map is ordered by text, so an unchanged set of texts gives the same file again.
        for (const auto& [text, found] : texts)
            pot += "\n#: " + found.where + "\nmsgid " + engine::PoReader::Quote(text) + "\nmsgstr \"\"\n";
        const fs::path file = args.root / kFolder / kTemplate;
        std::ofstream(file, std::ios::binary) << pot;
        // The 2 are the entries with a context written above the loop.
        out += "texts: " + std::to_string(texts.size() + 2) + " texts written to " + file.string() + "\n";
        return 0;
    } catch (const std::exception& e) {
        out += std::string("texts extract: ") + e.what() + "\n";
        return 2;
    }
}

int RunTextsCheck(int argc, const char* const* argv, std::string& out) {
    Args args;
    try {
        args = ParseArgs(argc, argv);
    } catch (const std::exception& e) {
        out += std::string("texts check: ") + e.what() + "\n";
        return 2;
    }
    int faults = 0, missing = 0;
    auto fault = [&](const std::string& line) {
        out += line + "\n";
        ++faults;
    };
    Texts texts;
    std::vector<engine::PoEntry> templ;
    engine::TextSources sources;
    // Without the sources or the template there is nothing to compare, so an error here ends the
    // check at once with 1; bad arguments give 2.
    try {
        sources = ReadSources(args.root);
        texts = Extract(args.root, sources, ReadFit(args.root));
        const fs::path file = args.root / kFolder / kTemplate;
        templ = engine::PoReader::Parse(ReadFile(file), file.string());
    } catch (const std::exception& e) {
        out += std::string("texts check: ") + e.what() + "\n";
        return 1;
    }
    std::set<std::string> templateIds;
    std::map<std::string, std::size_t> limitById;   // ids that must fit one line, and their limit
    for (const auto& e : templ) {
        templateIds.insert(engine::TextCatalogue::Key(e.context, e.id));
        // Entries with a context are written by the extract command itself, so they are not looked
        // for in the data.
        if (e.context.empty() && !texts.count(e.id))
            fault(std::string(kTemplate) + ":" + std::to_string(e.line) + ": unused: \"" + Shorten(e.id) +
                  "\" is in no data file (run earshot texts extract)");
    }
    for (const auto& [text, found] : texts) {
        // Looks up the bare text, which relies on Key returning the id unchanged when the context
        // is empty.
        if (!templateIds.count(text))
            fault(found.where + ": \"" + Shorten(text) + "\" is missing from " + kTemplate + " (run earshot texts extract)");
        if (found.limit) {
            limitById.emplace(text, found.limit);
            if (Characters(text) > found.limit)
                fault(found.where + ": \"" + Shorten(text) + "\" is longer than " + std::to_string(found.limit) +
                      " characters and may not fit the screen");
        }
    }
    std::vector<fs::path> catalogues;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(args.root / kFolder, ec))
        if (e.path().extension() == ".po") catalogues.push_back(e.path());
    std::sort(catalogues.begin(), catalogues.end());
    for (const auto& file : catalogues) {
        const std::string name = file.filename().string();
        std::vector<engine::PoEntry> entries;
        try {
            entries = engine::PoReader::Parse(ReadFile(file), file.string());
        } catch (const std::exception& e) {
            // A catalogue that cannot be parsed is one fault; its entries are not also counted as
            // missing.
            fault(e.what());
            continue;
        }
        std::set<std::string> translated;
        for (const auto& e : entries) {
            const std::string key = engine::TextCatalogue::Key(e.context, e.id);
            const std::string at = name + ":" + std::to_string(e.line) + ": ";
            if (!templateIds.count(key)) {
                fault(at + "unused: \"" + Shorten(e.id) + "\" is not in " + kTemplate);
                continue;
            }
            // Fuzzy and empty translations count as gaps: they skip the checks below and, not
            // being in the translated set, turn up in the loop over the template.
            if (e.fuzzy || e.translation.empty()) continue;
            translated.insert(key);
            if (Placeholders(e.id) != Placeholders(e.translation))
                fault(at + "placeholders differ: \"" + Shorten(e.id) + "\" and \"" + Shorten(e.translation) + "\"");
            // Found by id alone, so an entry with a context is also measured when its English
            // equals a limited text.
            if (const auto limit = limitById.find(e.id);
                limit != limitById.end() && Characters(e.translation) > limit->second)
                fault(at + "\"" + Shorten(e.translation) + "\" is longer than " + std::to_string(limit->second) +
                      " characters and may not fit the screen");
        }
        // The file name without its extension is the language code: "de.po" gives "de".
        const std::string language = file.stem().string();
        const bool mustBeComplete = sources.CompleteLanguages().count(language) > 0;
        for (const auto& e : templ) {
            if (translated.count(engine::TextCatalogue::Key(e.context, e.id))) continue;
            if (mustBeComplete) {
                fault(name + ": not translated: \"" + Shorten(e.id) + "\" (" + language +
                      " is listed as complete in sources.json)");
                continue;
            }
            // Written without fault(), so a gap changes the exit status only through --complete.
            out += name + ": missing: \"" + Shorten(e.id) + "\"\n";
            ++missing;
        }
    }
    out += "texts: " + std::to_string(templ.size()) + " in the template, " + std::to_string(catalogues.size()) +
           " catalogue(s), " + std::to_string(faults) + " fault(s), " + std::to_string(missing) + " missing\n";
    // Gaps of languages listed as complete are already in faults, so they fail the check even
    // without --complete.
    return faults > 0 || (args.complete && missing > 0) ? 1 : 0;
}

} // namespace earshot
