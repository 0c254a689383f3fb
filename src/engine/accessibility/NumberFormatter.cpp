/*
 * Formats integers by walking their digits from the right and inserting the separator that a
 * std::locale's numpunct facet prescribes. The locale comes from the environment if that one
 * groups digits, and otherwise from a fallback, which GroupsOfThree can build.
 */
#include "engine/accessibility/NumberFormatter.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "engine/log/Log.h"

namespace engine {

namespace {
class ThreeDigitGroups : public std::numpunct<char> {
public:
    explicit ThreeDigitGroups(char separator) : separator_(separator) {}

protected:
    // One character whose value is 3, not the digit '3'; the last entry repeats, so this makes
    // every group three digits long.
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return separator_; }

private:
    char separator_;
};
} // namespace

NumberFormatter NumberFormatter::GroupsOfThree(char separator) {
    // The locale owns the new facet and deletes it with its last copy.
    return NumberFormatter(std::locale(std::locale::classic(), new ThreeDigitGroups(separator)));
}

NumberFormatter NumberFormatter::FromEnvironment(const NumberFormatter& fallback) {
    try {
        // The constructor throws std::runtime_error when the environment names a locale the system
        // does not have.
        NumberFormatter environment(std::locale(""));
        return environment.Groups() ? environment : fallback;
    } catch (const std::runtime_error&) {
        const char* lang = std::getenv("LANG");
        Log::Once(LogLevel::Warning, std::string("The locale '") + (lang ? lang : "") +
                                         "' is not installed on this system: numbers are spoken grouped as the "
                                         "speech language writes them.");
        return fallback;
    }
}

bool NumberFormatter::Groups() const {
    const std::string grouping = std::use_facet<std::numpunct<char>>(locale_).grouping();
    // A first entry of zero, below zero or CHAR_MAX means no grouping, by the rules of numpunct.
    return !grouping.empty() && grouping[0] > 0 && grouping[0] != CHAR_MAX;
}

std::string NumberFormatter::Format(long long value) const {
    const auto& punct = std::use_facet<std::numpunct<char>>(locale_);
    const std::string grouping = punct.grouping();
    const char sep = punct.thousands_sep();

    bool negative = value < 0;
    // Unsigned arithmetic: the most negative value has no positive counterpart.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (grouping.empty() || grouping[0] <= 0) return (negative ? "-" : "") + digits;

    // Walk from the right; each grouping entry sizes one group, the last one repeats.
    std::string out;
    size_t groupIndex = 0;
    int inGroup = 0;
    int groupSize = grouping[0];
    // With "\3" and a comma, 1234567 is built backwards as "765,432,1" and reversed at the end.
    // With "\3\2" the groups after the first hold two digits, giving "12,34,567".
    for (size_t i = digits.size(); i-- > 0;) {
        if (groupSize > 0 && inGroup == groupSize) {
            out.push_back(sep);
            inGroup = 0;
            if (groupIndex + 1 < grouping.size()) {
                ++groupIndex;
                // A size of 0 ends grouping: the remaining digits follow without a separator.
                groupSize = grouping[groupIndex] > 0 ? grouping[groupIndex] : 0;
                if (grouping[groupIndex] == CHAR_MAX) groupSize = 0;
            }
        }
        out.push_back(digits[i]);
        ++inGroup;
    }
    // The sign goes in last because out is still backwards.
    if (negative) out.push_back('-');
    return {out.rbegin(), out.rend()};
}

} // namespace engine
