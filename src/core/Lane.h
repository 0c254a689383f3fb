#pragma once
// The three lanes enemies come down. The values key the lane table; level files name lanes by name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace earshot {

enum class Lane : std::int32_t {
    Left = 0,
    Middle = 1,
    Right = 2,
};

// The lane a level file's text names ("Left", "Middle", "Right", exact case), or nothing.
constexpr std::optional<Lane> LaneFromName(std::string_view name) {
    if (name == "Left") return Lane::Left;
    if (name == "Middle") return Lane::Middle;
    if (name == "Right") return Lane::Right;
    return std::nullopt;
}

} // namespace earshot
