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
// fraction or an exponent is a float, a text is a string. An entry of any other JSON value (null, a
// list, true, a number too large for its type) is kept as it was written and written back as it
// was, so a hand-edited or newer file never loses a value at the next save. Pure functions, no file
// access, so the reader can be fuzzed on its own.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;
// Entries the store cannot hold as a value, by key: each one's JSON text, as compact as it reads.
using KeptEntries = std::map<std::string, std::string, std::less<>>;

struct SettingsParseResult {
    // Empty when the text is a usable settings file; otherwise why it is not (the file is damaged).
    std::string error;
    SettingsMap entries;
    // Entries whose values the store cannot hold (null, lists, numbers out of range): kept as text.
    KeptEntries kept;
    bool Ok() const { return error.empty(); }
};

SettingsParseResult ParseSettingsFile(std::string_view text);
// The kept entries are written back as they were read; a key in both is written from `entries`.
std::string WriteSettingsFile(const SettingsMap& entries, const KeptEntries& kept = {});

} // namespace engine
