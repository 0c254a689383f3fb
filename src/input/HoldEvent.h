#pragma once
#include "engine/events/Event.h"

namespace earshot {

// Raised once when a still press that outlasted a tap is lifted, with its hold time in seconds.
using HoldEvent = engine::Event<float>;

} // namespace earshot
