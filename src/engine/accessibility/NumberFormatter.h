#pragma once
// Writes integers the way the user's locale does (digit grouping and its separator), for numbers
// the screen reader speaks: 1234567 is "1234567" in the C locale and "1,234,567" in one that groups
// by three with a comma. Only the locale's numeric punctuation is used.
//
// A machine often runs in the C locale (C.UTF-8, POSIX), which groups nothing: a spoken "316355"
// is six digits to a listener. There the speech language's own grouping stands in, so the voice
// reads the number it was meant to read.
#include <locale>
#include <string>

namespace engine {

class NumberFormatter {
public:
    NumberFormatter() : locale_(std::locale::classic()) {}
    explicit NumberFormatter(const std::locale& locale) : locale_(locale) {}

    // Groups of three digits with the separator ("316,355" with a comma).
    static NumberFormatter GroupsOfThree(char separator);

    // The locale of the environment (LC_ALL, LC_NUMERIC, LANG) when it groups digits; otherwise
    // (the C locale, or a locale unknown to the system, logged once) the fallback.
    static NumberFormatter FromEnvironment(const NumberFormatter& fallback);
    // Whether the locale writes digits in groups at all.
    bool Groups() const;

    std::string Format(long long value) const;
    const std::locale& Locale() const { return locale_; }

private:
    std::locale locale_;
};

} // namespace engine
