/*
 * Sends measuring to one installed function shared by the whole program, or to a character-count
 * estimate when it is empty.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace engine {

namespace {
TextMetrics::Measurer& Current() {
    static TextMetrics::Measurer m;
    return m;
}
// Counts code points, not bytes, so accented letters are not counted twice.
size_t CodePoints(std::string_view s) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped.
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

Vec2 TextMetrics::Measure(std::string_view text, float size, float wrapWidth) {
    if (auto& m = Current()) return m(text, size, wrapWidth);
    return Estimate(text, size, wrapWidth);
}

void TextMetrics::SetMeasurer(Measurer measurer) { Current() = std::move(measurer); }

Vec2 TextMetrics::Estimate(std::string_view text, float size, float wrapWidth) {
    const float charW = size * 0.55f, lineH = size * 1.2f;
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // The <= makes empty text count as one line, and a trailing line feed add another.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        float w = static_cast<float>(CodePoints(text.substr(start, end - start))) * charW;
        int wrapped = 1;
        if (wrapWidth > 0 && w > wrapWidth) {
            // At size 20 a character is 11 wide, so 30 characters take 330; wrapped at 100 that
            // gives 3 + 1 = 4 lines, 96 high.
            wrapped = static_cast<int>(w / wrapWidth) + 1;
            w = wrapWidth;
        }
        widest = std::max(widest, w);
        lines += wrapped;
        // On the last line this passes text.size() and ends the loop.
        start = end + 1;
    }
    return {widest, lines * lineH};
}

} // namespace engine
