/*
 * Blends four pseudo-random corner gradients of the unit cell around a point into one smooth
 * value. The shuffled table that picks them is built on the first call and only read afterwards.
 */
#include "engine/math/Perlin.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
// A fixed permutation made by a small LCG, so the noise field is the same on every machine.
const std::array<int, 512>& Permutation() {
    static const std::array<int, 512> table = [] {
        std::array<int, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = i;
        unsigned state = 1013904223u;
        // Shuffles from the top down, swapping each entry with one at 0 to i, so the table stays a
        // permutation.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            int j = static_cast<int>((state >> 8) % static_cast<unsigned>(i + 1));
            std::swap(p[i], p[j]);
        }
        std::array<int, 512> out{};
        // Stored twice because the largest index below is 255 + 255 + 1 = 511.
        for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
        return out;
    }();
    return table;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y);
    // The mask wraps negative cells too (-1 becomes 255), so the pattern repeats every 256 units.
    int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float x1 = std::lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = std::lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    float n = std::lerp(x1, x2, v); // in about [-1, 1]
    // At whole coordinates n is 0, giving 0.5.
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

} // namespace engine
