#pragma once
// Writes integers the way the user's locale does (digit grouping and its separator), for numbers
// the screen reader speaks: 1234567 is "1234567" in the C locale and "1,234,567" in one that groups
// by three with a comma. Only the locale's numeric punctuation is used.
#include <locale>
#include <string>

namespace engine {

class NumberFormatter {
public:
    NumberFormatter() : locale_(std::locale::classic()) {}
    explicit NumberFormatter(const std::locale& locale) : locale_(locale) {}

    // The locale of the environment (LC_ALL, LC_NUMERIC, LANG); the C locale when that one is
    // unknown to the system, after one log line.
    static NumberFormatter FromEnvironment();

    std::string Format(long long value) const;
    const std::locale& Locale() const { return locale_; }

private:
    std::locale locale_;
};

} // namespace engine
