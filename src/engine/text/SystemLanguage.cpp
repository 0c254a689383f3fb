/*
 * Reduces a locale name to a bare language code; FromEnvironment chooses the variable and OfLocale
 * cuts and checks its value.
 */
#include "engine/text/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::optional<std::string> SystemLanguage::OfLocale(std::string_view locale) {
    // Without a separator this is npos, and substr takes the whole name.
    const std::size_t end = locale.find_first_of("_.@-");
    std::string code;
    // std::tolower is undefined for negative values, hence the unsigned char.
    for (char c : locale.substr(0, end)) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (code.empty() || code == "c" || code == "posix") return std::nullopt;
    for (char c : code)
        if (c < 'a' || c > 'z') return std::nullopt;
    return code;
}

std::optional<std::string> SystemLanguage::FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return OfLocale(value);   // the first one set decides, even as C
    }
    return std::nullopt;
}

} // namespace engine
