#pragma once
// Floats to and from text the way <charconv> does it: the shortest digits that read back to the
// same float, and a whole-text parse with no leading sign, space or hexadecimal. Some standard
// libraries (the web build's) lack the floating-point <charconv>; there the portable forms below,
// built on printf and strtod, stand in for it. Both forms are always built, so tests compare them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

class FloatText {
public:
    // Writes the shortest text that reads back as `f` into buf (at least kMaxChars long) and
    // returns its length. No terminating zero is written.
    static constexpr size_t kMaxChars = 32;
    static size_t Shortest(char* buf, float f);
    // The whole of `text` as a decimal number (digits, a point, an exponent, an optional leading
    // minus), or nullopt. "inf" and "nan" are read as <charconv> reads them.
    static std::optional<double> Parse(std::string_view text);

    // The printf and strtod forms, whatever the standard library has.
    static size_t PortableShortest(char* buf, float f);
    static std::optional<double> PortableParse(std::string_view text);
};

} // namespace engine
