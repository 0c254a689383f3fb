/*
 * Checks how whole numbers are written as text: plain digits in the C locale, separated groups in
 * a locale that defines them, and a fallback's groups where the environment's locale has none. The
 * grouping rules come from a facet built here, and the environment is changed through LC_ALL for
 * the length of one loop pass.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

#include "engine/accessibility/NumberFormatter.h"

namespace {
// A locale with digit grouping, built here because the machine may have no named locales installed.
class Grouping : public std::numpunct<char> {
public:
    Grouping(std::string groups, char sep) : groups_(std::move(groups)), sep_(sep) {}

protected:
    std::string do_grouping() const override { return groups_; }
    char do_thousands_sep() const override { return sep_; }

private:
    std::string groups_;
    char sep_;
};

std::string Format(long long v, std::string groups, char sep) {
    // The locale owns the facet made with new and deletes it with its last copy, so nothing here
    // frees it.
    return engine::NumberFormatter(std::locale(std::locale::classic(), new Grouping(std::move(groups), sep))).Format(v);
}
} // namespace

TEST(NumberFormatter, CLocaleWritesPlainDigits) {
    engine::NumberFormatter c;
    EXPECT_EQ(c.Format(1234567), "1234567");
    EXPECT_EQ(c.Format(-42), "-42");
}

TEST(NumberFormatter, GroupingLocalesSeparateGroupsFromTheRight) {
    // "\3" is one character with the value 3, a group size, not the digit '3'.
    EXPECT_EQ(Format(1234567, "\3", ','), "1,234,567");
    EXPECT_EQ(Format(1234567, "\3", '.'), "1.234.567");
    EXPECT_EQ(Format(-1234567, "\3", ','), "-1,234,567");
    EXPECT_EQ(Format(999, "\3", ','), "999");
    EXPECT_EQ(Format(1000, "\3", ','), "1,000");
    EXPECT_EQ(Format(0, "\3", ','), "0");
    // Groups of three, then two (the last size repeats).
    EXPECT_EQ(Format(1234567, "\3\2", ','), "12,34,567");
    // The smallest long long has no positive twin, so negating it before writing the digits would
    // overflow.
    EXPECT_EQ(Format(-9223372036854775807LL - 1, "\3", ','), "-9,223,372,036,854,775,808");
}

namespace {
// Sets LC_ALL for one test and puts the old value back.
class LocaleVariable {
public:
    explicit LocaleVariable(const char* value) {
        // The old value is copied at once, because setenv may invalidate the pointer getenv gave.
        // An empty optional means LC_ALL was unset.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~LocaleVariable() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> old_;
};
} // namespace

TEST(NumberFormatter, WhereTheEnvironmentGroupsNothingTheFallbackGroups) {
    const auto english = engine::NumberFormatter::GroupsOfThree(',');
    EXPECT_EQ(english.Format(316355), "316,355");
    EXPECT_FALSE(engine::NumberFormatter().Groups());
    EXPECT_TRUE(english.Groups());
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        SCOPED_TRACE(locale);
        LocaleVariable variable(locale);
        EXPECT_EQ(engine::NumberFormatter::FromEnvironment(english).Format(316355), "316,355");
    }
}
