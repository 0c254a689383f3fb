/*
 * Plugs a software pad into SDL and translates the engine's buttons and stick into the values
 * SDL's joystick layer expects. Plug describes the device, attaches it and opens it; the setters
 * then write through joystick_ until Unplug clears it. Rumble goes the other way: SDL calls back
 * into RecordRumble, which fills the record owned by the pad.
 */
#include "engine/input/SdlVirtualPad.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {
SDL_GameControllerButton ToSdl(PadButton b) {
    switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_A;
}

// Returning 0 reports success to SDL, so a caller such as SdlGamepads::Rumble counts the pad as
// having rumbled. A stop leaves low and high as they were, so the last real request can still be
// read afterwards.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* record = static_cast<SdlVirtualPad::RumbleRecord*>(userdata);
    if (low == 0 && high == 0) {
        ++record->stops;
        return 0;
    }
    ++record->requests;
    record->low = static_cast<float>(low) / 0xFFFF;
    record->high = static_cast<float>(high) / 0xFFFF;
    return 0;
}

// Clamping keeps the product within Sint16. The scale matches the divisor in SdlGamepads.cpp, so
// -1, 0 and 1 come back exactly, while 0.5 becomes 16384 and reads back as about 0.50002.
Sint16 ToAxis(float v) {
    const float c = v < -1 ? -1 : (v > 1 ? 1 : v);
    return static_cast<Sint16>(std::lround(c * 32767));
}
} // namespace

std::unique_ptr<SdlVirtualPad> SdlVirtualPad::Plug(const std::string& name, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("SDL's controller layer did not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlVirtualPad> pad(new SdlVirtualPad());
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring the full controller set lets SDL_CONTROLLER_ values serve directly as the
    // joystick's button and axis numbers in SetButton and SetStick.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    // SDL keeps this pointer for the callback, so the record must live until the device is
    // detached.
    desc.userdata = pad->rumble_.get();
    desc.Rumble = RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        if (error) *error = std::string("no virtual pad: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    pad->joystick_ = SDL_JoystickOpen(index);
    if (!pad->joystick_) {
        if (error) *error = std::string("the virtual pad did not open: ") + SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    pad->instance_ = SDL_JoystickInstanceID(pad->joystick_);
    return pad;
}

SdlVirtualPad::~SdlVirtualPad() {
    // Detaching needs the joystick layer still running and must come before rumble_ is destroyed.
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlVirtualPad::SetButton(PadButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, ToSdl(button), down ? 1 : 0);
}

void SdlVirtualPad::SetStick(Vec2 stick) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, ToAxis(stick.x));
    // SDL's y grows downward, so up (1) is sent as -32767; SdlGamepads negates it again.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, ToAxis(-stick.y));
}

void SdlVirtualPad::Unplug() {
    // A second call does nothing, so the destructor can follow an explicit Unplug.
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // The device index of a virtual joystick is found again by its instance id: others may have come and gone.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

} // namespace engine
