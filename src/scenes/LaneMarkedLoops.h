#pragma once
// A lane sound's loops as the scene set-up hands them to its component: the plain loop already on
// its source and the side lanes' marked clips, found by name (core/LaneMarkNames.h).
#include <memory>
#include <string>
#include <string_view>

#include "player/LaneLoops.h"

namespace earshot {

class SfxLibrary;

LaneLoops LaneMarkedLoops(SfxLibrary& sfx, LaneLoops::Clip plain, const std::string& plainName, std::string_view usedBy);

} // namespace earshot
