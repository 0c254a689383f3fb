#pragma once
#include "engine/input/SwipeDirection.h"

namespace earshot {

// The game's swipes are the engine's: one direction from the finger to the spells.
using engine::SwipeDirection;

} // namespace earshot
