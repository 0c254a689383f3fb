#pragma once
// Rounding and comparison helpers shared by the engine and the game.
#include <algorithm>
#include <cmath>

namespace engine {

// Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

// Equal within a tolerance scaled to the operands' size, for "approximately zero" checks.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

} // namespace engine
