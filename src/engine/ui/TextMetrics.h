#pragma once
// How big a text is when drawn, for layout (content-size fitting, wrapping). The window's font
// backend installs a measurer that asks the real font; without one (tests, headless runs) an
// estimate from the character count is used, so layouts stay deterministic.
#include <functional>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {

class TextMetrics {
public:
    using Measurer = std::function<Vec2(std::string_view text, float size, float wrapWidth)>;

    // Width and height of the text block; wrapWidth <= 0 means one line per line feed, no wrapping.
    static Vec2 Measure(std::string_view text, float size, float wrapWidth);
    static void SetMeasurer(Measurer measurer);
    // The estimate used when no measurer is set.
    static Vec2 Estimate(std::string_view text, float size, float wrapWidth);
};

} // namespace engine
