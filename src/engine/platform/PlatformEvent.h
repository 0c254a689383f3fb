#pragma once
// What the window backend reports, in the engine's own terms, so that input routing and its tests
// never see SDL. Positions are window pixels with y growing downward (as the window reports them);
// the touch list turns them upward.
#include <cstdint>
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

using PlatformEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, MouseWheelEvent, FingerEvent, WindowEvent>;

// Where events come from: the SDL window backend, or nothing (headless).
class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends every event that arrived since the last call.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
};

} // namespace engine
