/*
 * Looks texts up in the current catalogue and falls back to the id itself, which is the English
 * text. Lines sends each non-empty line through Text, so both share the lookup and the log record
 * that Use empties.
 */
#include "engine/text/Translator.h"

#include "engine/log/Log.h"

namespace engine {

void Translator::Use(std::string language, TextCatalogue catalogue, std::unordered_set<std::string> known) {
    language_ = std::move(language);
    catalogue_ = std::move(catalogue);
    known_ = std::move(known);
    reported_.clear();
}

std::string Translator::Text(std::string_view context, std::string_view id) const {
    if (IsSource() || id.empty()) return std::string(id);
    if (const std::string* found = catalogue_.Find(context, id)) return *found;
    std::string key = TextCatalogue::Key(context, id);
    // The known test runs first, so names and numbers are not recorded. The insert succeeds once
    // per key, so a repeated miss logs one line until the next Use.
    if (known_.count(key) && reported_.insert(key).second)
        Log::Warning("texts: the " + language_ + " catalogue has no entry for \"" + std::string(id) +
                     "\"; it is said in English.");
    return std::string(id);
}

std::string Translator::Lines(std::string_view text) const {
    if (IsSource()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    // With <=, text ending in a newline gets a last, empty pass that leaves through the break.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        out += line.empty() ? std::string() : Text(line);
        if (end == text.size()) break;
        out.push_back('\n');
        pos = end + 1;
    }
    return out;
}

} // namespace engine
