#pragma once
// A game pad that exists only in software, through SDL's virtual joysticks: tests plug it in, press
// its buttons, push its stick and pull it out, and the game sees a pad as a player's would be
// (SdlGamepads.h reads it like any other). It records what it is asked to rumble.
//
// What it is set to reaches the game at the game's next poll of the pads.
#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/events/PlatformEvent.h"

struct _SDL_Joystick;

namespace engine {

class SdlVirtualPad {
public:
    // The rumbles asked of the pad: how many, and the last one's motors (0 to 1). SDL ends a
    // rumble by asking for 0 when its time is up (by the wall clock); those are counted apart.
    struct RumbleRecord {
        int requests = 0;
        int stops = 0;
        float low = 0, high = 0;
    };

    // Plugs a pad in; nullptr, with a message in *error, when SDL has no virtual joysticks.
    static std::unique_ptr<SdlVirtualPad> Plug(const std::string& name, std::string* error = nullptr);
    // Pulls it out (if still in).
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    void SetButton(PadButton button, bool down);
    // Each axis -1 to 1, y upward.
    void SetStick(Vec2 stick);
    void Unplug();
    bool Plugged() const { return joystick_ != nullptr; }
    const RumbleRecord& Rumbles() const { return *rumble_; }

private:
    SdlVirtualPad() = default;
    _SDL_Joystick* joystick_ = nullptr;
    int instance_ = -1;
    std::unique_ptr<RumbleRecord> rumble_ = std::make_unique<RumbleRecord>();
};

} // namespace engine
