/*
 * Turns the JSON rules into per-folder Rule objects and applies them to data files. Translate and
 * Collect share Walk, which visits the strings that Rule::IsText accepts; the first overwrites
 * them in place, the second only reports them.
 */
#include "engine/text/TextSources.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/text/Translator.h"

namespace engine {

TextSources TextSources::FromJson(const nlohmann::json& rules, std::string_view source) {
    TextSources out;
    auto fail = [&](const std::string& where, const char* what) {
        throw std::runtime_error(std::string(source) + ": " + where + " " + what);
    };
    if (!rules.is_object()) fail("the file", "must be an object");
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (it.key() == "about" || it.key() == "fit") continue;   // "fit" is the texts check's own
        auto strings = [&](const nlohmann::json& list, const std::string& where) {
            std::set<std::string, std::less<>> keys;
            if (!list.is_array()) fail(where, "must be a list of texts");
            for (const auto& k : list) {
                if (!k.is_string()) fail(where, "must be a list of texts");
                keys.insert(k.get<std::string>());
            }
            return keys;
        };
        // "lines", "code" and "complete" are reserved keys, handled before the folder rules, so
        // they never become entries in folders_.
        if (it.key() == "lines") {
            out.lineFolders_ = strings(it.value(), "\"lines\"");
            continue;
        }
        if (it.key() == "code") {
            out.codeTexts_ = strings(it.value(), "\"code\"");
            continue;
        }
        if (it.key() == "complete") {
            out.completeLanguages_ = strings(it.value(), "\"complete\"");
            continue;
        }
        const auto& v = it.value();
        const std::string where = "the folder \"" + it.key() + "\"";
        Rule rule;
        // "texts" is tested first, so it wins when a folder has both lists.
        if (v.is_object() && v.contains("texts")) {
            rule.listsTexts = true;
            rule.keys = strings(v.at("texts"), where + "'s \"texts\"");
        } else if (v.is_object() && v.contains("names")) {
            rule.keys = strings(v.at("names"), where + "'s \"names\"");
        } else {
            fail(where, "needs \"texts\" or \"names\"");
        }
        out.folders_.emplace(it.key(), std::move(rule));
    }
    return out;
}

std::set<std::string> TextSources::Folders() const {
    std::set<std::string> out;
    for (const auto& [folder, rule] : folders_) out.insert(folder);
    return out;
}

bool TextSources::HasRules(std::string_view folder) const { return folders_.count(folder) > 0; }
bool TextSources::IsLineFolder(std::string_view folder) const { return lineFolders_.count(folder) > 0; }

// With names ["sound"], the object {"title": "A", "sound": "b", "tags": ["c"]} yields only "A":
// "sound" is listed and "c" is in a list. With texts ["tags"] it yields only "c".
bool TextSources::Rule::IsText(std::string_view key, bool inList) const {
    const bool listed = keys.count(key) > 0;
    if (listsTexts) return listed;
    return !inList && !listed;
}

void TextSources::Walk(nlohmann::json& j, const Rule& rule, std::string_view key, bool inList,
                       const std::function<void(std::string&)>& visit) const {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Only a names rule prunes. A texts rule must descend through every key, since a
            // listed key may sit at any depth.
            if (!rule.listsTexts && rule.keys.count(it.key())) continue;   // a name's whole subtree
            // inList starts again at false, so a string in an object inside a list is judged by
            // its own key.
            Walk(it.value(), rule, it.key(), false, visit);
        }
    } else if (j.is_array()) {
        // Items keep the key of their list, which lets a texts rule match strings inside it.
        for (auto& item : j) Walk(item, rule, key, true, visit);
    } else if (j.is_string() && rule.IsText(key, inList)) {
        visit(j.get_ref<std::string&>());
    }
}

void TextSources::Translate(nlohmann::json& data, std::string_view folder, const Translator& translator) const {
    auto it = folders_.find(folder);
    // Data of a folder without rules, or for the source language, stays untouched.
    if (it == folders_.end() || translator.IsSource()) return;
    Walk(data, it->second, {}, false, [&](std::string& s) { s = translator.Text(s); });
}

void TextSources::Collect(const nlohmann::json& data, std::string_view folder,
                          const std::function<void(const std::string&)>& found) const {
    auto it = folders_.find(folder);
    if (it == folders_.end()) return;
    // Walk needs mutable JSON, so it runs on a copy and the caller's data stays as it was.
    nlohmann::json copy = data;
    Walk(copy, it->second, {}, false, [&](std::string& s) {
        // Empty strings are not reported; in a catalogue an empty id marks the header.
        if (!s.empty()) found(s);
    });
}

} // namespace engine
