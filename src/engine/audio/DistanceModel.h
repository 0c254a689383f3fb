#pragma once
// How a positional source fades with distance: inverse distance, clamped. Within minDistance the
// source plays at full volume; beyond it the gain is (minDistance / distance) ^ rolloff (at rolloff
// 1, 6 dB quieter for each doubling, as sound in open air; less, a gentler fall that keeps far
// sources in the mix), and past maxDistance it stays at the level it had there, so a far enemy is
// faint but never vanishes.
#include <algorithm>
#include <cmath>

namespace engine {

inline float DistanceGain(float distance, float minDistance, float maxDistance, float rolloff = 1.0f) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    return rolloff == 1.0f ? lo / d : std::pow(lo / d, rolloff);
}

// How much distance darkens a source on headphones (the share of it heard through the far
// low-pass): none within minDistance, all of it at maxDistance, evenly between, as air takes more
// of the highs the farther a sound travels.
inline float DistanceDarkening(float distance, float minDistance, float maxDistance) {
    if (distance < 0 || maxDistance <= minDistance) return 0.0f;
    return std::clamp((distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
}

} // namespace engine
