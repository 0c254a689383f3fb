// The portable float text forms stand in for <charconv> where the standard library lacks it (the
// web build): they must read and write the same numbers as <charconv> does here.
#include "engine/math/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::FloatText;

// from_chars reports success when only a prefix is a number: for "1e" it reads 1 and stops at the
// e. Comparing end with the end of the text turns such input into a rejection, and ec rejects what
// a double cannot hold, such as "1e400".
std::optional<double> CharconvParse(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// to_chars writes no terminating zero, and strtod needs one, so the characters are copied into a
// string first.
double ReadBack(const char* buf, size_t length) {
    return std::strtod(std::string(buf, length).c_str(), nullptr);
}

TEST(FloatText, PortableParseAcceptsWhatCharconvAccepts) {
    const char* cases[] = {
        "0", "1", "2.5", "-3.25", ".5", "5.", "1e3", "1E-3", "2.5e+2", "0.0001", "12345678901234567890",
        "inf", "-Infinity", "", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "1.2.3", "abc", "1,5",
        "1e400", "-1e400", "e5", "--1", "1..2",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("text '") + text + "'");
        const auto expected = CharconvParse(text);
        const auto got = FloatText::PortableParse(text);
        ASSERT_EQ(got.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*got, *expected);
        }
    }
    // NaN is unequal to itself, so it cannot go through the EXPECT_EQ of the loop above.
    const auto nan = FloatText::PortableParse("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(FloatText, PortableShortestReadsBackAsTheSameNumberAsCharconv) {
    std::vector<float> values = {0.8f, 0.1f, 1.0f, -0.0f, 0.0f, 1e10f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
                                 0.3333333f, 16777217.0f, 0.45f, 100.0f, -2.5e-7f};
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(random);
        float f;
        // Random bit patterns, rather than random values, spread the samples over all exponents,
        // tiny subnormal numbers included.
        std::memcpy(&f, &b, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        char mine[FloatText::kMaxChars], theirs[FloatText::kMaxChars];
        const size_t mineLength = FloatText::PortableShortest(mine, f);
        const auto res = std::to_chars(theirs, theirs + sizeof theirs, f);
        const double expected = ReadBack(theirs, static_cast<size_t>(res.ptr - theirs));
        // The texts are compared as doubles, not as characters, so "1e+10" and "10000000000" count
        // as equal. It is still stricter than comparing floats: "0.80000001" reads back as the
        // float 0.8f but is a different double from "0.8".
        ASSERT_EQ(ReadBack(mine, mineLength), expected) << "float " << f << " written as '" << std::string(mine, mineLength) << "'";
    }
}

} // namespace
