#pragma once
#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle on the screen: x, y is the top-left corner, y grows downward (the
// drawing and UI convention; touches use y upward, see TouchScreen.h).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr bool operator==(const Rect&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr Rect Inflated(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    constexpr Rect Translated(Vec2 d) const { return {x + d.x, y + d.y, w, h}; }
    Rect Intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
};

} // namespace engine
