/*
 * Checks how integers are written as text under locales with different digit grouping. A small
 * custom facet supplies the group sizes and the separator.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "engine/accessibility/NumberFormatter.h"

namespace {
// A locale with digit grouping, built here because the machine may have no named locales installed.
class Grouping : public std::numpunct<char> {
public:
    Grouping(std::string groups, char sep) : groups_(std::move(groups)), sep_(sep) {}

protected:
    // Each character's numeric value is a group size, counted from the right, so "\3" means
    // threes.
    std::string do_grouping() const override { return groups_; }
    char do_thousands_sep() const override { return sep_; }

private:
    std::string groups_;
    char sep_;
};

std::string Format(long long v, std::string groups, char sep) {
    // The locale takes ownership of the facet and deletes it with its last copy.
    return engine::NumberFormatter(std::locale(std::locale::classic(), new Grouping(std::move(groups), sep))).Format(v);
}
} // namespace

TEST(NumberFormatter, CLocaleWritesPlainDigits) {
    engine::NumberFormatter c;
    EXPECT_EQ(c.Format(1234567), "1234567");
    EXPECT_EQ(c.Format(-42), "-42");
}

TEST(NumberFormatter, GroupingLocalesSeparateGroupsFromTheRight) {
    EXPECT_EQ(Format(1234567, "\3", ','), "1,234,567");
    EXPECT_EQ(Format(1234567, "\3", '.'), "1.234.567");
    EXPECT_EQ(Format(-1234567, "\3", ','), "-1,234,567");
    EXPECT_EQ(Format(999, "\3", ','), "999");
    EXPECT_EQ(Format(1000, "\3", ','), "1,000");
    EXPECT_EQ(Format(0, "\3", ','), "0");
    // Groups of three, then two (the last size repeats).
    EXPECT_EQ(Format(1234567, "\3\2", ','), "12,34,567");
    // The smallest value has no positive counterpart in long long, so it cannot be formatted by
    // negating it first. It is written as a subtraction because its digits alone do not fit the
    // type.
    EXPECT_EQ(Format(-9223372036854775807LL - 1, "\3", ','), "-9,223,372,036,854,775,808");
}
