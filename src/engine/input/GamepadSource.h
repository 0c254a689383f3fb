#pragma once
// Where the game pads' events come from, and where their rumble goes: the SDL backend
// (SdlGamepads.h) in a real run or a test that plugs in virtual pads, nothing in a plain headless run.
#include "engine/events/PlatformEvent.h"

namespace engine {

class GamepadSource : public EventSource {
public:
    // Shakes every plugged-in pad that can: strength 0 to 1 (both motors), for the given seconds.
    // False when no pad took it (none plugged in, or none with motors).
    virtual bool Rumble(float strength, double seconds) = 0;
    // Pads plugged in now.
    virtual int Count() const = 0;
};

} // namespace engine
