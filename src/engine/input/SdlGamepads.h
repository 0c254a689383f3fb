#pragma once
// The SDL backend for game pads, through SDL's game controller layer (so every known pad has the
// same buttons: A, B, X, Y, Back, Start, the d-pad and the left stick).
//
// It reads the pads' state once per poll instead of SDL's event queue, which the window's backend
// owns: a pad plugged in or pulled out is found by comparing the list of devices with the pads
// it has open, and buttons and the stick by comparing with what it saw at the last poll. It works
// without a window (SDL's joystick layer needs no video). Everything runs on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/GamepadSource.h"
#include "engine/math/Vec2.h"

struct _SDL_GameController;

namespace engine {

class SdlGamepads : public GamepadSource {
public:
    // nullptr, after logging why once, when SDL's controller layer does not start.
    static std::unique_ptr<SdlGamepads> Open();
    ~SdlGamepads() override;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    void Poll(std::vector<PlatformEvent>& out) override;
    bool Rumble(float strength, double seconds) override;
    int Count() const override { return static_cast<int>(pads_.size()); }
    // What rumbles when no pad takes it (a phone vibrates itself), false where nothing can; the
    // platform hands it in where there is one.
    void SetRumbleElsewhere(std::function<bool(double seconds)> rumble) { elseRumble_ = std::move(rumble); }

private:
    SdlGamepads() = default;
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::string name;
        unsigned buttons = 0;   // one bit per PadButton, as seen at the last poll
        Vec2 stick;
    };
    void FindNewPads(std::vector<PlatformEvent>& out);

    std::map<int, Pad> pads_;   // by SDL's instance id
    std::function<bool(double)> elseRumble_;
};

} // namespace engine
