#pragma once
// The language the system asks for, as POSIX orders it: LC_ALL, then LC_MESSAGES, then LANG. A
// locale name gives its language code ("es_ES.UTF-8" -> "es", "pt_BR" -> "pt"); the C and POSIX
// locales, and nothing set, give none.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SystemLanguage {
public:
    static std::optional<std::string> FromEnvironment();
    // The language code of one locale name, lower case; none for C, POSIX or an empty name.
    static std::optional<std::string> OfLocale(std::string_view locale);
};

} // namespace engine
