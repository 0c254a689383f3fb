#pragma once
// The text form of a settings store: one human-readable JSON object.
//
//   {
//     "format": "earshot settings",
//     "version": 1,
//     "entries": { "HiScore": 1200, "MusicVolume": 0.8, "ShowSpellCue": "True" }
//   }
//
// The JSON type of each entry is its type in the store: a whole number is an int, a number with a
// fraction or an exponent is a float, a text is a string. Pure functions, no file access, so the
// reader can be fuzzed on its own.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

struct SettingsParseResult {
    // Empty when the text is a usable settings file; otherwise why it is not (the file is damaged).
    std::string error;
    SettingsMap entries;
    // Entries whose values the store cannot hold (null, lists, numbers out of range): left out.
    std::vector<std::string> skippedKeys;
    bool Ok() const { return error.empty(); }
};

SettingsParseResult ParseSettingsFile(std::string_view text);
std::string WriteSettingsFile(const SettingsMap& entries);

} // namespace engine
