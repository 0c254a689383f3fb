#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

// The phase a touch is in during one frame, as a phone platform reports it: Began in the frame the
// finger went down, Moved or Stationary while it stays, Ended (or Canceled) in the frame it left.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Where a contact comes from. Keyboard contacts are the synthetic swipes and holds of the arrow
// keys, W A S D and Space.
enum class TouchSource { Finger, Mouse, Keyboard, Test };

// Names one contact: the source and, for fingers, the platform's finger number.
struct TouchId {
    TouchSource source = TouchSource::Test;
    std::int64_t finger = 0;
    constexpr bool operator==(const TouchId&) const = default;
};

struct Touch {
    TouchId id;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;        // pixels, x to the right, y upward from the bottom edge
    Vec2 deltaPosition;   // movement since the previous frame's report
};

const char* ToString(TouchPhase phase);

} // namespace engine
