/*
 * Keeps the connected game pads open and turns their state into events by comparing each poll with
 * the one before. A poll first drops the pads that are gone, then opens new ones, then reads
 * buttons and sticks, so a pad's connection event comes before its input and its removal event
 * after its last button release. The table of open pads, keyed by instance id, is the shared
 * state: polling fills it, rumble goes through it, and the destructor closes what is left in it.
 */
#include "engine/input/SdlGamepads.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr std::array<std::pair<PadButton, SDL_GameControllerButton>, 10> kButtons{{
    {PadButton::A, SDL_CONTROLLER_BUTTON_A},
    {PadButton::B, SDL_CONTROLLER_BUTTON_B},
    {PadButton::X, SDL_CONTROLLER_BUTTON_X},
    {PadButton::Y, SDL_CONTROLLER_BUTTON_Y},
    {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {PadButton::DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PadButton::DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PadButton::DpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PadButton::DpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
}};

// The stick's axes come as -32768..32767; a change smaller than this is the stick's own noise.
constexpr float kStickNoise = 1.0f / 256;
constexpr float kAxisRange = 32767.0f;

float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / kAxisRange;
    // The range is lopsided: -32768 / 32767 is slightly below -1, so the low end is clamped. The
    // high end reaches exactly 1.
    return v < -1 ? -1 : v;
}
} // namespace

std::unique_ptr<SdlGamepads> SdlGamepads::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No game pads: SDL's controller layer did not start (") + SDL_GetError() + ").");
        return nullptr;
    }
    // The state is read directly; the events would only pile up in the window's queue.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<SdlGamepads>(new SdlGamepads());
}

SdlGamepads::~SdlGamepads() {
    // The controllers are closed while SDL's controller layer is still up.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL_Quit shuts down every subsystem, including a window's video, so it runs only when no
    // subsystem is left in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlGamepads::FindNewPads(std::vector<PlatformEvent>& out) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A negative id means that the index no longer names a device. Pads already open are
        // skipped by instance id, because the index i can shift when devices come and go.
        if (id < 0 || pads_.count(id) || !SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) {
            Log::Warning(std::string("A game pad could not be opened: ") + SDL_GetError());
            continue;
        }
        const char* name = SDL_GameControllerName(c);
        Pad pad;
        pad.controller = c;
        pad.name = name ? name : "";
        // The pad is stored with no buttons down and a centred stick, so whatever the player
        // already holds is reported as a change later in the same poll.
        pads_.emplace(id, pad);
        out.push_back(PadDeviceEvent::Make(id, true, pad.name));
    }
}

void SdlGamepads::Poll(std::vector<PlatformEvent>& out) {
    // With SDL's controller events switched off, the state must be refreshed by hand before it is
    // read.
    SDL_GameControllerUpdate();
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (SDL_GameControllerGetAttached(it->second.controller)) {
            ++it;
            continue;
        }
        // Buttons held when it went are let go first, so nothing stays pressed.
        for (const auto& [button, sdl] : kButtons) {
            if (it->second.buttons & (1u << static_cast<unsigned>(button))) out.push_back(PadButtonEvent{it->first, button, false});
        }
        out.push_back(PadDeviceEvent::Make(it->first, false, it->second.name));
        SDL_GameControllerClose(it->second.controller);
        it = pads_.erase(it);
    }
    FindNewPads(out);
    for (auto& [id, pad] : pads_) {
        unsigned now = 0;
        for (const auto& [button, sdl] : kButtons) {
            if (SDL_GameControllerGetButton(pad.controller, sdl)) now |= 1u << static_cast<unsigned>(button);
        }
        for (const auto& [button, sdl] : kButtons) {
            const unsigned bit = 1u << static_cast<unsigned>(button);
            // Only differences are sent: if A is down at both polls and B only at this one, B
            // alone gives an event.
            if ((now & bit) != (pad.buttons & bit)) out.push_back(PadButtonEvent{id, button, (now & bit) != 0});
        }
        pad.buttons = now;
        // SDL's y axis grows downward; the engine's grows upward.
        const Vec2 stick{Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY)};
        // The comparison is with the last stick position sent, not the last one read, so slow
        // movement adds up. At 0.003 per poll the first step stays under 1/256 (about 0.0039), and
        // the second, 0.006 in total, is sent.
        if (std::fabs(stick.x - pad.stick.x) > kStickNoise || std::fabs(stick.y - pad.stick.y) > kStickNoise) {
            pad.stick = stick;
            out.push_back(PadStickEvent{id, stick});
        }
    }
}

bool SdlGamepads::Rumble(float strength, double seconds) {
    if (strength <= 0 || seconds <= 0) return false;
    // Strength above 1 is clamped so that the level fits 16 bits. A strength of 0.5 gives level
    // 32768, and 0.25 seconds gives 250 ms; both motors get the same level.
    const float s = strength > 1 ? 1 : strength;
    const auto level = static_cast<Uint16>(std::lround(s * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000));
    bool any = false;
    for (auto& [id, pad] : pads_) {
        // SDL returns 0 when the pad accepts the rumble. One pad accepting is enough for success,
        // but the loop still asks the others.
        if (SDL_GameControllerRumble(pad.controller, level, level, ms) == 0) any = true;
    }
    // This also covers having no pads at all. The fallback receives the duration but not the
    // strength.
    if (!any && elseRumble_) any = elseRumble_(seconds);
    return any;
}

} // namespace engine
