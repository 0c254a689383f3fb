#pragma once
// Which strings of the game's data files are texts a player reads or hears, and so go through the
// translator: per resource folder, either the keys whose string values are texts ("texts"), or
// every string but those of the keys named ("names": clip names, colours, notes for editors).
// Strings inside lists are names unless their key is listed in "texts". Text files (.txt) of the
// folders in "lines" are texts line by line. The same rules pick the texts for the template, so
// what the game translates and what a translator is given never drift apart.
//
// The rules live in the data asset Languages/sources.json:
//   {"data": {"names": ["about", "sound"]}, "Levels": {"texts": ["Name"]}, "lines": ["Credits"]}
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Translator;

class TextSources {
public:
    TextSources() = default;
    // Reads the rules; a value that is not of the shape above raises std::runtime_error naming
    // `source` and the folder.
    static TextSources FromJson(const nlohmann::json& rules, std::string_view source);

    bool HasRules(std::string_view folder) const;
    bool IsLineFolder(std::string_view folder) const;
    // The texts the code itself says (the screen reader's words), listed under "code".
    const std::set<std::string, std::less<>>& CodeTexts() const { return codeTexts_; }
    // The languages whose catalogues must translate every text (listed under "complete"): a
    // missing translation there is a fault of the texts check, not a gap left in English.
    const std::set<std::string, std::less<>>& CompleteLanguages() const { return completeLanguages_; }
    // The folders with rules, for the template's extraction.
    std::set<std::string> Folders() const;
    const std::set<std::string, std::less<>>& LineFolders() const { return lineFolders_; }

    // Replaces every text of a data file of the folder by its translation.
    void Translate(nlohmann::json& data, std::string_view folder, const Translator& translator) const;
    // Calls `found` with every text of a data file of the folder, in file order.
    void Collect(const nlohmann::json& data, std::string_view folder,
                 const std::function<void(const std::string&)>& found) const;

private:
    struct Rule {
        bool listsTexts = false;           // true: only `keys` are texts; false: all but `keys`
        std::set<std::string, std::less<>> keys;
        bool IsText(std::string_view key, bool inList) const;
    };
    void Walk(nlohmann::json& j, const Rule& rule, std::string_view key, bool inList,
              const std::function<void(std::string&)>& visit) const;

    std::map<std::string, Rule, std::less<>> folders_;
    std::set<std::string, std::less<>> lineFolders_;
    std::set<std::string, std::less<>> codeTexts_;
    std::set<std::string, std::less<>> completeLanguages_;
};

} // namespace engine
