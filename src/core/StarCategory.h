#pragma once
// What a level's stars were earned for. Bit flags: a rating is a set of these, stored as its int.
#include <cstdint>

namespace earshot {

enum class StarCategory : std::int32_t {
    LevelPassed = 1,   // always set in a computed rating
    Lives = 2,         // no life was lost
    Performance = 4,   // the performance rating stayed within the level's limit
};

constexpr StarCategory operator|(StarCategory a, StarCategory b) {
    return static_cast<StarCategory>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr StarCategory operator&(StarCategory a, StarCategory b) {
    return static_cast<StarCategory>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(StarCategory set, StarCategory flag) { return (set & flag) == flag; }

} // namespace earshot
