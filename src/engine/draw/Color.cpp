/*
 * Turns hex colour text into a Color: each character becomes a digit value first, then the digit
 * count decides how the digits are grouped into channels.
 */
#include "engine/draw/Color.h"

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    int digits[8];
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so a ninth character is refused before it could be written
        // past digits[8].
        if (i >= 8 || (digits[i] = HexDigit(text[i])) < 0) return std::nullopt;
    }
    auto pair = [&](int i) { return digits[i] * 16 + digits[i + 1]; };
    // A short digit stands for itself doubled, 16 + 1 times its value: 'f' gives 255, '8' gives
    // 136.
    auto single = [&](int i) { return digits[i] * 17; };
    switch (text.size()) {
    case 3: return Color::Rgb(single(0), single(1), single(2));
    case 4: return Color::Rgb(single(0), single(1), single(2), single(3));
    case 6: return Color::Rgb(pair(0), pair(2), pair(4));
    case 8: return Color::Rgb(pair(0), pair(2), pair(4), pair(6));
    default: return std::nullopt;
    }
}

} // namespace engine
