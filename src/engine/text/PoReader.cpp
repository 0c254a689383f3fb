/*
 * Parses catalogue text in one pass, line by line, and quotes strings for writing back. Parse
 * unquotes the text on each line and gathers the pieces in a Pending entry, while `field`
 * remembers which part a bare quoted line continues. An entry has no closing mark, so it is
 * checked and moved to the result when the next one starts or the input ends. Faults go through
 * Fail, which throws, so a caller gets the complete list or a PoError.
 */
#include "engine/text/PoReader.h"

#include <optional>

#include "engine/text/PoError.h"

namespace engine {
namespace {

// Plural and OtherTranslation exist so that their continuation lines are accepted and dropped;
// None makes a stray quoted line an error.
enum class Field { None, Context, Id, Plural, Translation, OtherTranslation };

[[noreturn]] void Fail(std::string_view source, int line, const std::string& what) {
    throw PoError(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The text of one quoted string that makes up the whole of `s`.
std::string Unquote(std::string_view s, std::string_view source, int line) {
    // The length test matters for a lone quote, which is both first and last character. A keyword
    // with nothing after it ends up here too, as an empty `s`.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') Fail(source, line, "expected a text in double quotes");
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') Fail(source, line, "a double quote inside a text must be written \\\"");
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // The last character is the closing quote and cannot be escaped: in "ab\" (5 characters)
        // the backslash is at i = 3, and 3 + 2 >= 5 fails.
        if (i + 2 >= s.size()) Fail(source, line, "the text ends in a lone backslash");
        switch (s[++i]) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        default: Fail(source, line, std::string("unknown escape \\") + s[i]);
        }
    }
    return out;
}

// hasId is separate from the id's text because the header has a msgid that is present but empty.
struct Pending {
    PoEntry entry;
    bool hasId = false, hasTranslation = false, fuzzy = false;
};

} // namespace

std::vector<PoEntry> PoReader::Parse(std::string_view text, std::string_view source) {
    std::vector<PoEntry> out;
    Pending p;
    // A flag comment stands before its entry, so the flag waits here until a msgctxt or msgid
    // claims it.
    bool nextFuzzy = false;
    Field field = Field::None;
    int lineNo = 0;

    auto finish = [&](int line) {
        if (!p.hasId && !p.entry.context.empty()) Fail(source, line, "a msgctxt without a msgid");
        // Reports where the msgid started, since the gap is only noticed at a later line.
        if (p.hasId && !p.hasTranslation) Fail(source, p.entry.line, "the msgid has no msgstr");
        if (p.hasId && !p.entry.id.empty()) {
            p.entry.fuzzy = p.fuzzy;
            out.push_back(std::move(p.entry));
        }
        p = Pending{};
        field = Field::None;
    };

    std::size_t pos = 0;
    // With "a\n" the second pass starts at pos 2, equal to the size, reads an empty line and
    // breaks.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '#') {
            if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos) nextFuzzy = true;
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '"') {
            // Unquoted before the switch, so even text that is dropped must be well formed.
            const std::string more = Unquote(line, source, lineNo);
            switch (field) {
            case Field::Context: p.entry.context += more; break;
            case Field::Id: p.entry.id += more; break;
            case Field::Translation: p.entry.translation += more; break;
            case Field::Plural:
            case Field::OtherTranslation: break;
            case Field::None: Fail(source, lineNo, "a text continues no msgid or msgstr");
            }
        } else {
            const std::size_t space = line.find_first_of(" \t");
            const std::string_view keyword = line.substr(0, space);
            const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
            const std::string value = Unquote(rest, source, lineNo);
            // A msgid after a msgctxt belongs to the same entry; it starts a new one only when the
            // current entry already has an id.
            if (keyword == "msgctxt" || (keyword == "msgid" && (p.hasTranslation || p.hasId))) {
                if (p.hasId || !p.entry.context.empty()) finish(lineNo);
            }
            if (keyword == "msgctxt") {
                p.entry.context = value;
                p.fuzzy = nextFuzzy;
                nextFuzzy = false;
                field = Field::Context;
            } else if (keyword == "msgid") {
                // With a context, the flag was already claimed at msgctxt; assigning again would
                // reset it to false.
                if (p.entry.context.empty()) {
                    p.fuzzy = nextFuzzy;
                    nextFuzzy = false;
                }
                p.entry.id = value;
                p.entry.line = lineNo;
                p.hasId = true;
                field = Field::Id;
            } else if (keyword == "msgid_plural") {
                if (!p.hasId) Fail(source, lineNo, "msgid_plural before its msgid");
                field = Field::Plural;
            } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
                if (!p.hasId) Fail(source, lineNo, "a msgstr without a msgid");
                p.entry.translation = value;
                // Set even for an empty msgstr: an untranslated entry is valid and is returned
                // with an empty translation.
                p.hasTranslation = true;
                field = Field::Translation;
            } else if (keyword.rfind("msgstr[", 0) == 0) {
                // A prefix test; msgstr[0] was taken by the branch above.
                if (!p.hasTranslation) Fail(source, lineNo, "msgstr[N] before msgstr[0]");
                field = Field::OtherTranslation;
            } else {
                Fail(source, lineNo, "expected msgctxt, msgid or msgstr, found '" + std::string(keyword) + "'");
            }
        }
        if (end == text.size()) break;
    }
    // The last entry has no successor to close it.
    finish(lineNo);
    return out;
}

// The reverse of Unquote: a line break becomes backslash and n, so the result stays on one line.
std::string PoReader::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
    return out + "\"";
}

} // namespace engine
