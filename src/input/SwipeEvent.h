#pragma once
#include "core/SwipeDirection.h"
#include "engine/events/Event.h"

namespace earshot {

// Raised once when a finger that moved far enough is lifted, with the direction of its total
// displacement.
using SwipeEvent = engine::Event<SwipeDirection>;

} // namespace earshot
