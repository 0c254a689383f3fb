#pragma once
#include <cstdint>

namespace earshot {

// The kinds of draw that change how a run sounds or looks but not what happens in it; each draws
// from a stream of its own (CosmeticRandom).
enum class CosmeticDraw : std::uint8_t {
    Sounds,       // which clip of a set plays (footsteps, death calls, cries, the friend's noises) and its gaps
    Commentary,   // whether the commentator speaks up, and which line
    Motion,       // the camera's shake
    Texts,        // which of several lines an overlay shows
};

} // namespace earshot
