#pragma once
#include <cstdint>

namespace earshot {

// The outcome of one spell. BadHit and GoodHit differ in the lowest bit only, so flipping that bit
// swaps them (an enemy that turns a hit around relies on it).
enum class PerformanceAction : std::int32_t {
    BadHit = 0,
    GoodHit = 1,
    MissedHit = 2,
};

} // namespace earshot
