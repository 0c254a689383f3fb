/*
 * Builds a text report on a folder of level files. CheckLevels first gathers the known names from
 * the content, then takes each file through parsing, the same LevelReviewer the catalogue uses,
 * and CheckRecord, which adds tests of names and colours that the reviewer does not make. Problems
 * from these stages end up in one list per file, and the totals decide the exit status that
 * RunLevelsCheck returns. Levels and content may come from different roots.
 */
#include "content/LevelCheck.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "content/Hats.h"
#include "content/Level.h"
#include "content/LevelReviewer.h"
#include "content/Unlock.h"
#include "core/WizardingHat.h"
#include "engine/draw/Color.h"
#include "engine/resources/ResourceData.h"

namespace earshot {
namespace {

using NameSet = std::set<std::string, std::less<>>;

// Gathered once per CheckLevels call and compared with each level.
struct Catalogues {
    NameSet unlocks;
    std::set<int> hats;
    bool haveUnlocks = false;   // without the folders, names cannot be checked (and are not)
    bool haveHats = false;
    // Names the talk uses: the baked clips of "Voice Lines", "Music" and "Ambience". Empty sets are
    // not checked. (Enemy kinds, ranges and keys are the level reviewer's.)
    NameSet voiceLines, music, ambience;
};

// A folder without clips gives an empty set, which CheckRecord takes as nothing to compare with.
NameSet AudioNames(const engine::Resources& content, std::string_view folder) {
    NameSet names;
    for (const auto& entry : content.List(folder, engine::AssetKind::Audio)) names.insert(entry.name);
    return names;
}

Catalogues ReadCatalogues(const engine::Resources& content) {
    Catalogues c;
    auto unlockEntries = content.List("Unlocks", engine::AssetKind::Data);
    auto hatEntries = content.List("Wizarding Hats", engine::AssetKind::Data);
    // Set from the listings, not from the sets: if every unlock file were broken, the set would be
    // empty but the flag true, and a level naming an unlock would still be reported.
    c.haveUnlocks = !unlockEntries.empty();
    c.haveHats = !hatEntries.empty();
    for (const auto& entry : unlockEntries) {
        try {
            c.unlocks.insert(content.ReadData<Unlock>(entry).Name);
        } catch (const std::exception&) {
            // A broken unlock is the unlock check's business; its name simply is not known here.
        }
    }
    for (const auto& entry : hatEntries) {
        try {
            c.hats.insert(content.ReadData<WizardingHat>(entry).Id);
        } catch (const std::exception&) {
        }
    }
    c.voiceLines = AudioNames(content, "Voice Lines");
    c.music = AudioNames(content, "Music");
    c.ambience = AudioNames(content, "Ambience");
    return c;
}

// Expects the record as filled from the file, before the reviewer has replaced anything. Returns
// one text per problem, in the form the findings use, and an empty list when there are none.
std::vector<std::string> CheckRecord(const nlohmann::json& doc, const Level& level, const Catalogues& cat) {
    std::vector<std::string> problems;
    auto waves = doc.find("EnemySpawnData");
    bool knownEnvironment = false;
    for (auto env : Level::Environments) knownEnvironment = knownEnvironment || env == level.Environment;
    if (!knownEnvironment)
        problems.push_back("key \"Environment\": \"" + level.Environment + "\" is no environment scene");
    if (!engine::ParseHtmlColor(level.FogColor))
        problems.push_back("key \"FogColor\": \"" + level.FogColor + "\" is no HTML colour");
    // An empty Unlock grants nothing and passes. The comparison is with the Name inside each
    // unlock record, letter for letter, not with its file name.
    if (cat.haveUnlocks && !level.Unlock.empty() && !cat.unlocks.count(level.Unlock))
        problems.push_back("key \"Unlock\": no unlock is named \"" + level.Unlock + "\"");
    for (std::size_t i = 0; i < level.HatUnlocks.size(); ++i) {
        if (cat.haveHats && !cat.hats.count(level.HatUnlocks[i]))
            problems.push_back("key \"HatUnlocks[" + std::to_string(i) + "]\": no hat has the Id " +
                               std::to_string(level.HatUnlocks[i]));
    }
    // Skips the test when no names are known or the level names none, so content without that
    // folder does not turn every level into a problem.
    auto needName = [&problems](const NameSet& known, const std::string& key, const std::string& name,
                                const char* what) {
        if (!known.empty() && !name.empty() && !known.count(name))
            problems.push_back("key \"" + key + "\": no " + what + " is named \"" + name + "\"");
    };
    needName(cat.music, "Music", level.Music, "music track");
    // With no Ambience the environment's name picks the ambience, so the key blamed is then
    // Environment. An unknown environment such as "Cave" can therefore be told twice: once as no
    // scene and once as no ambience.
    if (level.Ambience.empty()) needName(cat.ambience, "Environment", level.Environment, "ambience");
    else needName(cat.ambience, "Ambience", level.Ambience, "ambience");
    for (std::size_t i = 0; i < level.IntroVoiceLines.size(); ++i)
        needName(cat.voiceLines, "IntroVoiceLines[" + std::to_string(i) + "]", level.IntroVoiceLines[i], "voice line");
    for (std::size_t i = 0; i < level.OutroVoiceLines.size(); ++i)
        needName(cat.voiceLines, "OutroVoiceLines[" + std::to_string(i) + "]", level.OutroVoiceLines[i], "voice line");
    // Keeps the loop to entries the file gives: without the key the record still holds its
    // built-in one.
    if (waves != doc.end() && waves->is_array()) {
        for (std::size_t w = 0; w < level.EnemySpawnData.size(); ++w) {
            const auto& wave = level.EnemySpawnData[w];
            const std::string at = "EnemySpawnData[" + std::to_string(w) + "].";
            needName(cat.voiceLines, at + "StartVoiceLine", wave.StartVoiceLine, "voice line");
            needName(cat.voiceLines, at + "EndVoiceLine", wave.EndVoiceLine, "voice line");
            needName(cat.voiceLines, at + "RetryVoiceLine", wave.RetryVoiceLine, "voice line");
        }
    }
    return problems;
}

} // namespace

LevelCheckReport CheckLevels(const engine::Resources& levels, std::string_view folder, const engine::Resources& content) {
    LevelCheckReport report;
    const Catalogues cat = ReadCatalogues(content);
    const LevelReviewer reviewer(content);
    std::map<int, std::string> firstFileOfIndex;
    if (!cat.haveUnlocks || !cat.haveHats)
        report.text += "note: " + content.Root().string() +
                       " has no unlocks or hats, so unlock names and hat Ids are not checked\n";
    // Joins the kinds of name that have nothing to compare with: no enemy roster and no music
    // clips gives "enemy, music".
    std::string unchecked;
    if (reviewer.Roster().GetState() == EnemyRoster::State::Absent) unchecked = "enemy";
    for (auto [set, what] : {std::pair{&cat.voiceLines, "voice-line"}, {&cat.music, "music"}, {&cat.ambience, "ambience"}}) {
        if (set->empty()) unchecked += std::string(unchecked.empty() ? "" : ", ") + what;
    }
    if (!unchecked.empty())
        report.text += "note: " + content.Root().string() + " has no " + unchecked + " names, so those are not checked\n";
    for (const auto& entry : levels.List(folder, engine::AssetKind::Text)) {
        ++report.files;
        std::vector<std::string> problems;
        try {
            std::string text = levels.ReadText(entry);
            nlohmann::json doc = engine::json::Parse(text, entry.Label());
            Level level;
            engine::json::Fill(doc, level, entry.Label());
            // Copied before Review, which rewrites out-of-range values in place, so that
            // CheckRecord judges what the file says.
            const Level asWritten = level;
            const auto findings = reviewer.Review(doc, level);
            for (const auto& f : findings) {
                problems.push_back(f.Text() + (f.effect == LevelFinding::Effect::LeftOut ? " (this level would be left out)" : ""));
            }
            if (!LeavesOut(findings)) {
                // Only a level the review lets through claims its Index, as in the catalogue. The
                // file name is kept for the message about a later duplicate.
                auto [it, inserted] = firstFileOfIndex.emplace(level.Index, entry.path.filename().string());
                if (!inserted)
                    problems.push_back("key \"Index\": " + std::to_string(level.Index) + " is already used by " +
                                       it->second + " (this file would be left out)");
            }
            auto more = CheckRecord(doc, asWritten, cat);
            problems.insert(problems.end(), more.begin(), more.end());
        } catch (const engine::json::MapError& e) {
            problems.push_back(e.Key().empty() ? e.Problem() : "key \"" + e.Key() + "\": " + e.Problem());
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        // rfind starting at 0 can match only the first character, so an underscore later in the
        // name makes no draft.
        std::string label = entry.Label() + (entry.name.rfind('_', 0) == 0 ? " (draft)" : "");
        if (problems.empty()) {
            report.text += label + ": ok\n";
        } else {
            ++report.filesWithProblems;
            for (const auto& p : problems) report.text += label + ": " + p + "\n";
        }
    }
    if (report.files == 0) {
        report.text += (levels.Root() / std::string(folder)).string() + ": no level files found\n";
        // Makes Ok() false although no file was read; the summary then says 0 level files, 1 with
        // problems.
        report.filesWithProblems = 1;   // an empty story is certainly a mistake
    }
    report.text += std::to_string(report.files) + (report.files == 1 ? " level file, " : " level files, ") +
                   std::to_string(report.filesWithProblems) + " with problems\n";
    return report;
}

int RunLevelsCheck(int argc, const char* const* argv, std::string& out) {
    std::optional<std::string> folder, contentRoot;
    // argv holds just what follows the command, so it is read from 0. "--assets" takes the next
    // argument as its value, and the first other argument is the folder.
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) contentRoot = argv[++i];
        else if (!folder) folder = std::string(arg);
        else {
            out = "earshot levels check: unexpected argument \"" + std::string(arg) +
                  "\" (usage: earshot levels check [DIR] [--assets ROOT])\n";
            return 2;
        }
    }
    const engine::Resources chosen(contentRoot ? std::filesystem::path(*contentRoot) : engine::Resources::Global().Root());
    // A given folder is itself the root to list, hence the empty folder name; otherwise levels and
    // content share one root.
    LevelCheckReport report = folder ? CheckLevels(engine::Resources(*folder), "", chosen)
                                     : CheckLevels(chosen, "Levels", chosen);
    out = report.text;
    return report.Ok() ? 0 : 1;
}

} // namespace earshot
