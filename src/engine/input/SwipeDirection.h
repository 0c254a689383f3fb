#pragma once
#include <cstdint>

namespace engine {

// Which way a finger moved between touching and lifting; directions are as the player holds the
// screen. The keys' and the pads' swipes are the same four.
enum class SwipeDirection : std::int32_t {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
};

} // namespace engine
