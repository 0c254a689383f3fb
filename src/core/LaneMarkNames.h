#pragma once
// The names of a loop's lane-marked clips: "Fire Loop" on the left lane is "Fire Loop Left Lane",
// on the right "Fire Loop Right Lane"; the middle lane plays the plain loop. The scene set-up asks
// for them by these names and the ear-only bot learns them by the same.
#include <string>

#include "core/Lane.h"

namespace earshot {

inline std::string LaneMarkedName(const std::string& plain, Lane side) {
    return plain + (side == Lane::Left ? " Left Lane" : side == Lane::Right ? " Right Lane" : "");
}

} // namespace earshot
