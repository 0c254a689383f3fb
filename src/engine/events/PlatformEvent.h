#pragma once
// What the window backend reports, in the engine's own terms, so that input routing and its tests
// never see SDL. Positions are window pixels with y growing downward (as the window reports them);
// the touch list turns them upward.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// Digit1 to Digit3 (the number row or the keypad) are the game's read-out keys (InputRouter::OnGameKey).
// Letter stands for any other letter key; KeyEvent::letter says which (W A S D and P carry theirs too,
// so a menu can jump to "Play" with P).
enum class Key { Unknown, Up, Down, Left, Right, W, A, S, D, P, Space, Enter, Tab, Home, End, PageUp, PageDown, Escape, Backspace,
                 F2, F11, Control, Digit1, Digit2, Digit3, Letter };

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool shift = false;
    bool repeat = false;   // the system's auto-repeat of a held key
    char letter = 0;       // 'a' to 'z' for a letter key, else 0
};

// The left mouse button; other buttons are not reported.
struct MouseButtonEvent {
    Vec2 position;
    bool down = true;
};

struct MouseMoveEvent {
    Vec2 position;
};

// Wheel steps; positive scrolls the content up (shows what is above).
struct MouseWheelEvent {
    Vec2 position;
    float steps = 0;
};

enum class FingerAction { Down, Move, Up, Cancel };

struct FingerEvent {
    std::int64_t finger = 0;
    FingerAction action = FingerAction::Down;
    Vec2 position;
};

enum class WindowAction { Resized, CloseRequested, FocusLost };

struct WindowEvent {
    WindowAction action = WindowAction::Resized;
    int width = 0, height = 0;
};

// The buttons of a game pad the game reads, named as on the common layout (A at the bottom of the
// four face buttons, B on the right, Y on top).
enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };

// A pad is named by an id that stays the same while it is plugged in.
struct PadButtonEvent {
    int pad = 0;
    PadButton button = PadButton::A;
    bool down = true;
};

// The left stick moved: each axis from -1 to 1, x to the right and y upward.
struct PadStickEvent {
    int pad = 0;
    Vec2 stick;
};

// A pad was plugged in (connected) or pulled out, with what the pad calls itself (cut to fit, so
// the events stay plain values).
struct PadDeviceEvent {
    static constexpr size_t kNameSize = 64;
    int pad = 0;
    bool connected = true;
    std::array<char, kNameSize> name{};

    static PadDeviceEvent Make(int pad, bool connected, std::string_view padName) {
        PadDeviceEvent e;
        e.pad = pad;
        e.connected = connected;
        const size_t n = std::min(padName.size(), kNameSize - 1);
        std::copy_n(padName.data(), n, e.name.data());
        return e;
    }
    std::string Name() const { return std::string(name.data()); }
};

using PlatformEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, MouseWheelEvent, FingerEvent, WindowEvent,
                                   PadButtonEvent, PadStickEvent, PadDeviceEvent>;

// Where events come from: the SDL window backend, the pads, scripted keys, or nothing (headless).
class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends every event that arrived since the last call.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
};

} // namespace engine
