#pragma once
// Sends what the player does to whoever should hear it.
//
// Keys
//   F2 switches the screen reader on or off; F11 asks for full screen; Control silences speech.
//   Escape and the pause key (P) raise the pause gesture while a run takes it
//   (ScreenReader::RunTakesPause); otherwise Escape (and Backspace, always) goes back (UiEventSystem::OnBack) and P is a
//   letter like any other. The read-out keys (1, 2 and 3) go to the game (OnGameKey) whatever has
//   the focus (a read-out bound to a letter only while the menus do not take the keys).
//   The keys of play (the swipes, the press, the pause, the read-outs) are the player's choice
//   (KeyBindings.h); the menus' keys are fixed. CaptureNextKey hands the next key press to a
//   rebinding page instead of routing it.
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
// Game pads (GamepadSource.h): the d-pad and flicks of the left stick move the focus in the menus
//   (Left and Right change sliders and switches) and are the four swipes in play; A uses the
//   focused control in the menus and is the press in play (held, a hold); B goes back in the menus;
//   Start raises the pause gesture during a run; Y asks for the three read-outs in turn. A pad
//   plugged in or pulled out raises OnPadConnected or OnPadDisconnected with its name.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/accessibility/ReaderGestures.h"
#include "engine/events/Event.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/KeyTouchSynth.h"
#include "engine/events/PlatformEvent.h"
#include "engine/scene/System.h"

namespace engine {

class GamepadSource;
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
    // The game pads, polled after the other sources; null for none. Must outlive the router or be
    // removed with nullptr.
    void SetPadSource(GamepadSource* pads) { pads_ = pads; }
    GamepadSource* PadSource() const { return pads_; }
    // Shakes the pads (strength 0 to 1); false when no pad took it.
    bool Rumble(float strength, double seconds);
    // The next key press (not a release, not a repeat) goes to handler and nowhere else; the keys
    // kept for the whole game (KeyBindings::Reserved) included, so a page can refuse them or let
    // Escape cancel. A second call replaces the first; nullptr cancels.
    void CaptureNextKey(std::function<void(const KeyEvent&)> handler) { capture_ = std::move(handler); }
    bool Capturing() const { return static_cast<bool>(capture_); }
    KeyBindings& Bindings() { return bindings_; }
    // Routes one event. now: real seconds (for the reader's gestures).
    void Handle(const PlatformEvent& event, double now);

    // F11.
    Event<> OnToggleFullscreen;
    // Keys the game itself reads, whoever has the focus (the HUD's read-outs: 1, 2 and 3). Raised
    // once per press, not for the system's auto-repeat.
    Event<Key> OnGameKey;
    // The window's close button.
    Event<> OnCloseRequested;
    // A pad was plugged in or pulled out (its name, as the pad gives it).
    Event<const std::string&> OnPadConnected;
    Event<const std::string&> OnPadDisconnected;

    // How far a stick must go from the middle to be a flick, and how near it must come back before
    // the next one counts (fractions of its travel).
    static constexpr float kFlickOut = 0.6f, kFlickBack = 0.3f;

    // Frame step 3: polls the source, routes, plays synthetic touches and builds the touch list.
    void Input(World& world) override;

    KeyTouchSynth& Synth() { return synth_; }

private:
    void OnKey(const KeyEvent& e);
    void OnFinger(const FingerEvent& e, double now);
    void OnPadButton(const PadButtonEvent& e);
    void OnPadStick(const PadStickEvent& e);
    void OnPadDevice(const PadDeviceEvent& e);
    // A direction from the d-pad or a stick flick: the focus in the menus, a swipe in play.
    void PadDirection(SwipeDirection direction);
    bool UiTakesKeys();
    bool ReaderTakesFingers();
    Vec2 ToTouch(Vec2 window) const;

    TouchScreen& touches_;
    ScreenReader& reader_;
    UiEventSystem& ui_;
    EventSource* source_;
    EventSource* extraSource_ = nullptr;
    GamepadSource* pads_ = nullptr;
    KeyTouchSynth synth_;
    KeyBindings bindings_;
    std::function<void(const KeyEvent&)> capture_;
    std::map<int, bool> stickOut_;   // by pad: the stick is out past a flick, not yet back
    int nextReadOut_ = 0;            // the read-out Y asks for next
    bool padPressDown_ = false;      // A started a press in play
    ReaderGestures gestures_;
    std::vector<PlatformEvent> pending_;
    bool mouseDown_ = false;
    std::optional<std::int64_t> uiFinger_;   // the finger that drives the UI pointer
    std::vector<std::int64_t> gameFingers_;  // fingers that went down while the game had them
};

} // namespace engine
