#pragma once
// Sends what the player does to whoever should hear it.
//
// Keys
//   F2 switches the screen reader on or off; F11 asks for full screen; Control silences speech.
//   Escape and P raise the pause gesture when the game listens for it (during a run); otherwise
//   Escape (and Backspace, always) goes back (UiEventSystem::OnBack) and P is a letter like any
//   other. 1, 2 and 3 go to the game (OnGameKey) whatever has the focus.
//   Navigation keys work the UI while reading is not paused and the screen has something to
//   focus: Up and Down move the focus (wrapping), Home and End jump to the ends, Tab and Shift+Tab
//   move between groups, Enter and Space use the focused control, Left and Right change sliders and
//   toggles (Page Up and Page Down by a large step), a letter moves to the next control whose label starts with it. Otherwise (during play,
//   when reading is paused, or on a screen with nothing to focus) the arrow keys and W A S D play
//   synthetic swipes and a held Space or Enter a still touch (a tap when short), through the touch
//   list (KeyTouchSynth.h).
// Mouse: the left button is one touch (press, drag, release) on the touch list and a pointer on the
//   UI, always; sighted players click controls whatever the reader's mode.
// Fingers: while the reader is on, reading is not paused and the screen has something to focus, the
//   reader's gestures take them (ReaderGestures.h) and the game sees no touch; otherwise they go to
//   the touch list and the first finger to the UI (so a tap on a page with nothing to focus, the
//   splash, is a tap). The two-finger double tap is watched whenever the reader is on.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/accessibility/ReaderGestures.h"
#include "engine/events/Event.h"
#include "engine/input/KeyTouchSynth.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/scene/System.h"

namespace engine {

class ScreenReader;
class TouchScreen;
class UiEventSystem;

class InputRouter : public System {
public:
    // All three must outlive the router. source (the window) may be null (headless, tests).
    InputRouter(TouchScreen& touches, ScreenReader& reader, UiEventSystem& ui, EventSource* source = nullptr);

    void SetSource(EventSource* source) { source_ = source; }
    // A second source polled after the window each frame (scripted key presses); it must outlive
    // the router or be removed with nullptr.
    void SetExtraSource(EventSource* source) { extraSource_ = source; }
    // Routes one event. now: real seconds (for the reader's gestures).
    void Handle(const PlatformEvent& event, double now);

    // F11.
    Event<> OnToggleFullscreen;
    // Keys the game itself reads, whoever has the focus (the HUD's read-outs: 1, 2 and 3). Raised
    // once per press, not for the system's auto-repeat.
    Event<Key> OnGameKey;
    // The window's close button.
    Event<> OnCloseRequested;

    // Frame step 3: polls the source, routes, plays synthetic touches and builds the touch list.
    void Input(World& world) override;

    KeyTouchSynth& Synth() { return synth_; }

private:
    void OnKey(const KeyEvent& e);
    void OnFinger(const FingerEvent& e, double now);
    bool UiTakesKeys();
    bool ReaderTakesFingers();
    Vec2 ToTouch(Vec2 window) const;

    TouchScreen& touches_;
    ScreenReader& reader_;
    UiEventSystem& ui_;
    EventSource* source_;
    EventSource* extraSource_ = nullptr;
    KeyTouchSynth synth_;
    ReaderGestures gestures_;
    std::vector<PlatformEvent> pending_;
    bool mouseDown_ = false;
    std::optional<std::int64_t> uiFinger_;   // the finger that drives the UI pointer
    std::vector<std::int64_t> gameFingers_;  // fingers that went down while the game had them
};

} // namespace engine
