/*
 * Turns raw platform events into touches, UI pointer calls, screen reader commands and game
 * events. Once a frame, Input polls its sources in turn and hands each event to Handle, which
 * picks a handler by the event's type. Keys and pad buttons ask UiTakesKeys whether to move the
 * reader's focus or to queue a synthetic touch in synth_, while the mouse and the fingers feed the
 * touch list and share one UI pointer. The synthesiser takes its step and the touch list begins
 * its frame only after every event is routed, so this frame's input counts in this frame.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/TouchScreen.h"
#include "engine/scene/World.h"
#include "engine/input/UiEventSystem.h"

namespace engine {

namespace {
// The mouse is one touch, so a fixed id serves its press, moves and release; the source part tells
// it from a finger numbered 0.
constexpr TouchId kMouse{TouchSource::Mouse, 0};

// The read-outs reach the game as the digit keys they had before keys could be chosen.
Key ReadOutKey(KeyAction action) {
    // Key::Unknown means the action is no read-out, which OnKey tests for.
    switch (action) {
    case KeyAction::ReadOut1: return Key::Digit1;
    case KeyAction::ReadOut2: return Key::Digit2;
    case KeyAction::ReadOut3: return Key::Digit3;
    default: return Key::Unknown;
    }
}

// An empty result lets OnKey go on to test for the press.
std::optional<SwipeDirection> SwipeOf(KeyAction action) {
    switch (action) {
    case KeyAction::SwipeUp: return SwipeDirection::Up;
    case KeyAction::SwipeDown: return SwipeDirection::Down;
    case KeyAction::SwipeLeft: return SwipeDirection::Left;
    case KeyAction::SwipeRight: return SwipeDirection::Right;
    default: return std::nullopt;
    }
}

// The order in which the pad's Y button goes through the read-outs; nextReadOut_ indexes this
// array.
constexpr std::array<Key, 3> kReadOutKeys{Key::Digit1, Key::Digit2, Key::Digit3};

// Keys the menus use; one the player gave to an action of play still works the menus while they
// take the keys, so no choice of keys can leave a player stuck on a page.
bool IsMenuKey(const KeyEvent& e) {
    // The digits are not listed, so a digit event that carries no letter stays a read-out even
    // over a menu. A letter counts because the menus jump to labels by it.
    switch (e.key) {
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::Tab:
    case Key::Enter:
    case Key::Space:
    case Key::PageUp:
    case Key::PageDown: return true;
    default: return e.letter != 0;
    }
}
} // namespace

InputRouter::InputRouter(TouchScreen& touches, ScreenReader& reader, UiEventSystem& ui, EventSource* source)
    : touches_(touches), reader_(reader), ui_(ui), source_(source) {
    // The recogniser only names a gesture and a place; the reader call is chosen here. The
    // callback captures this, so it is tied to this router's address. Only Explore needs the
    // position.
    gestures_.onGesture = [this](ReaderGesture g, Vec2 p) {
        switch (g) {
        case ReaderGesture::PauseGesture: reader_.RaisePauseGesture(); break;
        case ReaderGesture::Next: reader_.FocusNext(); break;
        case ReaderGesture::Previous: reader_.FocusPrevious(); break;
        case ReaderGesture::Explore: reader_.FocusAt(p); break;
        case ReaderGesture::Activate: reader_.ActivateFocused(); break;
        }
    };
}

// Window y grows downward and touch y upward: on a screen 800 high, window y 100 becomes touch y
// 700. The UI pointer calls take the window position unflipped.
Vec2 InputRouter::ToTouch(Vec2 w) const { return {w.x, touches_.ScreenHeight() - w.y}; }

bool InputRouter::ReaderTakesFingers() { return reader_.IsEnabled() && UiTakesKeys(); }

// Worked out afresh at each call, so an event that opens or closes a page changes where the next
// event of the same frame goes. One suitable element is enough; an empty page gives false and the
// keys play.
bool InputRouter::UiTakesKeys() {
    if (reader_.IsReadingPaused()) return false;
    for (auto* e : reader_.ElementsInOrder()) {
        // With the reader on every element can be focused; without it, only usable controls.
        if (reader_.IsEnabled() || (e->Control() && e->IsInteractable())) return true;
    }
    return false;
}

void InputRouter::OnKey(const KeyEvent& e) {
    // While a capture waits, releases and repeats are swallowed too, so the key that opened the
    // capture cannot answer it by being held.
    if (capture_) {
        if (!e.down || e.repeat) return;
        // Moved out and cleared before the call, so the handler may ask for another capture;
        // clearing afterwards would wipe that new request.
        auto handler = std::move(capture_);
        capture_ = nullptr;
        handler(e);
        return;
    }
    // Looked up before the release test because a release needs the action as well.
    const std::optional<KeyAction> action = bindings_.ActionFor(e);
    if (!e.down) {
        // A release ends the hold whoever has the focus now, so a press begun in play does not
        // stay down when a menu opens meanwhile.
        if (action == KeyAction::Press) synth_.HoldEnd();
        return;
    }
    // These keys are handled ahead of the bindings, and KeyBindings::Reserved refuses to bind
    // them, so no choice of the player's can hide them.
    switch (e.key) {
    case Key::F2:
        if (!e.repeat) reader_.ToggleEnabled();
        return;
    case Key::F11:
        if (!e.repeat) OnToggleFullscreen.Invoke();
        return;
    case Key::Control: reader_.StopSpeaking(); return;
    case Key::Escape:
        if (e.repeat) return;
        if (reader_.RunTakesPause()) reader_.RaisePauseGesture();
        else ui_.Back();
        return;
    case Key::Backspace:
        if (!e.repeat) ui_.Back();
        return;
    default: break;
    }

    // With Q bound to ReadOut1, Q in play raises OnGameKey with Digit1; over a menu it is a menu
    // key and falls through to the letter jump below.
    const Key readOut = action ? ReadOutKey(*action) : Key::Unknown;
    const bool menuKeyForMenus = IsMenuKey(e) && UiTakesKeys();
    if (readOut != Key::Unknown && !menuKeyForMenus) {
        if (!e.repeat) OnGameKey.Invoke(readOut);
        return;
    }
    // The pause key pauses and resumes even over the pause overlay, unless it is one the overlay
    // itself needs (a letter is not: the overlay's buttons have no letters worth jumping to).
    if (action == KeyAction::Pause && reader_.RunTakesPause() && !(menuKeyForMenus && !e.letter)) {
        // The return stands outside the test, so the repeats of a held pause key are swallowed and
        // do not reach the menus.
        if (!e.repeat) reader_.RaisePauseGesture();
        return;
    }
    // With no run listening the pause key is a letter for the menus, like any other.

    if (UiTakesKeys()) {
        // The switch reads the physical key and not the action, so the menus work the same under
        // any bindings. Repeats pass for the arrows: holding Down walks through the controls.
        switch (e.key) {
        case Key::Up: reader_.FocusPrevious(); break;
        case Key::Down: reader_.FocusNext(); break;
        case Key::Home: reader_.FocusFirst(); break;
        case Key::End: reader_.FocusLast(); break;
        case Key::Tab:
            if (e.shift) reader_.FocusPreviousGroup();
            else reader_.FocusNextGroup();
            break;
        case Key::Enter:
        case Key::Space:
            // Holding the key must use the control once, not over and over.
            if (!e.repeat) reader_.ActivateFocused();
            break;
        case Key::Left: reader_.AdjustFocused(-1); break;
        case Key::Right: reader_.AdjustFocused(+1); break;
        // A large step: Adjust reads a direction beyond 1 as one (Slider.h).
        case Key::PageDown: reader_.AdjustFocused(-2); break;
        case Key::PageUp: reader_.AdjustFocused(+2); break;
        default:
            if (e.letter) reader_.FocusNextStartingWith(e.letter);
            break;
        }
        // Returns even when the key did nothing here, so no key plays a swipe behind a menu.
        return;
    }
    if (e.repeat || !action) return;  // a held arrow is one swipe, not a stream of them
    // A pause key with no run listening is neither a swipe nor a press and ends here without
    // effect.
    if (auto swipe = SwipeOf(*action)) synth_.Swipe(*swipe);
    else if (*action == KeyAction::Press) synth_.HoldBegin();
}

void InputRouter::PadDirection(SwipeDirection direction) {
    if (UiTakesKeys()) {
        switch (direction) {
        case SwipeDirection::Up: reader_.FocusPrevious(); break;
        case SwipeDirection::Down: reader_.FocusNext(); break;
        case SwipeDirection::Left: reader_.AdjustFocused(-1); break;
        case SwipeDirection::Right: reader_.AdjustFocused(+1); break;
        case SwipeDirection::None: break;
        }
        return;
    }
    synth_.Swipe(direction);
}

void InputRouter::OnPadButton(const PadButtonEvent& e) {
    // This comes before the menu test below, because the press may have begun in play and be let
    // go over a menu.
    if (e.button == PadButton::A && !e.down) {
        // Let go: ends a press that A began in play, wherever the focus went since.
        if (padPressDown_) synth_.HoldEnd();
        padPressDown_ = false;
        return;
    }
    if (!e.down) return;
    switch (e.button) {
    case PadButton::DpadUp: PadDirection(SwipeDirection::Up); break;
    case PadButton::DpadDown: PadDirection(SwipeDirection::Down); break;
    case PadButton::DpadLeft: PadDirection(SwipeDirection::Left); break;
    case PadButton::DpadRight: PadDirection(SwipeDirection::Right); break;
    case PadButton::A:
        // Using a control leaves padPressDown_ unset, so letting go of A afterwards ends no hold.
        if (UiTakesKeys()) {
            reader_.ActivateFocused();
        } else {
            padPressDown_ = true;
            synth_.HoldBegin();
        }
        break;
    case PadButton::B:
        if (UiTakesKeys()) ui_.Back();
        break;
    case PadButton::Start:
        // Unlike Escape, Start does not go back when no run takes the pause.
        if (reader_.RunTakesPause()) reader_.RaisePauseGesture();
        break;
    case PadButton::Y:
        // Sent whether or not the menus have the focus. The index runs 0, 1, 2 and back to 0,
        // shared by all pads.
        OnGameKey.Invoke(kReadOutKeys[static_cast<size_t>(nextReadOut_)]);
        nextReadOut_ = (nextReadOut_ + 1) % static_cast<int>(kReadOutKeys.size());
        break;
    case PadButton::X:
    case PadButton::Back: break;
    }
}

void InputRouter::OnPadStick(const PadStickEvent& e) {
    const float ax = std::abs(e.stick.x), ay = std::abs(e.stick.y);
    const float reach = std::max(ax, ay);
    // A pad not seen before gets an entry here that starts as false, the stick at rest.
    bool& out = stickOut_[e.pad];
    if (out) {
        if (reach < kFlickBack) out = false;
        return;
    }
    if (reach < kFlickOut) return;
    out = true;
    // The longer axis wins and a tie goes sideways: (0.7, 0.5) is Right. Positive y is up.
    if (ax >= ay) PadDirection(e.stick.x > 0 ? SwipeDirection::Right : SwipeDirection::Left);
    else PadDirection(e.stick.y > 0 ? SwipeDirection::Up : SwipeDirection::Down);
}

void InputRouter::OnPadDevice(const PadDeviceEvent& e) {
    // Forgotten on plugging in and on pulling out, so a pad that returns under the same number
    // starts with its stick at rest.
    stickOut_.erase(e.pad);
    if (e.connected) {
        OnPadConnected.Invoke(e.Name());
        return;
    }
    // A pad that is gone may never send its release of A, so the press ends here. The flag does
    // not record which pad began it.
    if (padPressDown_) synth_.HoldEnd();
    padPressDown_ = false;
    OnPadDisconnected.Invoke(e.Name());
}

bool InputRouter::Rumble(float strength, double seconds) { return pads_ && pads_->Rumble(strength, seconds); }

void InputRouter::OnFinger(const FingerEvent& e, double now) {
    TouchId id{TouchSource::Finger, e.finger};
    if (reader_.IsEnabled()) {
        // The reader watches every finger for its pause gesture; it acts on one-finger gestures only
        // while it has the fingers (ReaderTakesFingers), which its navigation calls check too.
        switch (e.action) {
        case FingerAction::Down: gestures_.FingerDown(e.finger, e.position, now); break;
        case FingerAction::Move: gestures_.FingerMove(e.finger, e.position, now); break;
        case FingerAction::Up: gestures_.FingerUp(e.finger, e.position, now); break;
        case FingerAction::Cancel: gestures_.Cancel(); break;
        }
    }
    // Who owns a finger is settled when it goes down and kept until it lifts. A finger the reader
    // took never enters the touch list, even if the menu closes under it, and a game finger still
    // gets its release if a menu opens.
    bool isGameFinger = std::find(gameFingers_.begin(), gameFingers_.end(), e.finger) != gameFingers_.end();
    if (e.action == FingerAction::Down) {
        if (ReaderTakesFingers()) return;
        gameFingers_.push_back(e.finger);
        touches_.Press(id, ToTouch(e.position));
        // One pointer at a time drives the UI; further fingers are touches for the game only.
        if (!uiFinger_ && !mouseDown_) {
            uiFinger_ = e.finger;
            ui_.PointerDown(e.position);
        }
        return;
    }
    if (!isGameFinger) return;
    bool isUi = uiFinger_ && *uiFinger_ == e.finger;
    switch (e.action) {
    case FingerAction::Move:
        touches_.Move(id, ToTouch(e.position));
        if (isUi) ui_.PointerMove(e.position);
        return;
    case FingerAction::Up:
        touches_.Release(id, ToTouch(e.position));
        if (isUi) ui_.PointerUp(e.position);
        break;
    case FingerAction::Cancel:
        touches_.Cancel(id);
        if (isUi) ui_.PointerCancel();
        break;
    case FingerAction::Down: break;
    }
    // Reached on release and cancel only, as a move returns above. The number must be forgotten,
    // since a later finger may carry it again.
    std::erase(gameFingers_, e.finger);
    if (isUi) uiFinger_.reset();
}

void InputRouter::Handle(const PlatformEvent& event, double now) {
    if (auto* k = std::get_if<KeyEvent>(&event)) {
        OnKey(*k);
    } else if (auto* b = std::get_if<MouseButtonEvent>(&event)) {
        // mouseDown_ pairs presses with releases: a second press without a release is ignored, and
        // so is a release whose press was cancelled when focus was lost.
        if (b->down && !mouseDown_) {
            mouseDown_ = true;
            touches_.Press(kMouse, ToTouch(b->position));
            if (!uiFinger_) ui_.PointerDown(b->position);
        } else if (!b->down && mouseDown_) {
            mouseDown_ = false;
            touches_.Release(kMouse, ToTouch(b->position));
            if (!uiFinger_) ui_.PointerUp(b->position);
        }
    } else if (auto* m = std::get_if<MouseMoveEvent>(&event)) {
        // Moves with the button up are dropped, since a touch exists only between press and
        // release.
        if (mouseDown_) {
            touches_.Move(kMouse, ToTouch(m->position));
            if (!uiFinger_) ui_.PointerMove(m->position);
        }
    } else if (auto* w = std::get_if<MouseWheelEvent>(&event)) {
        ui_.Wheel(w->position, w->steps);
    } else if (auto* f = std::get_if<FingerEvent>(&event)) {
        OnFinger(*f, now);
    } else if (auto* pb = std::get_if<PadButtonEvent>(&event)) {
        OnPadButton(*pb);
    } else if (auto* ps = std::get_if<PadStickEvent>(&event)) {
        OnPadStick(*ps);
    } else if (auto* pd = std::get_if<PadDeviceEvent>(&event)) {
        OnPadDevice(*pd);
    } else if (auto* win = std::get_if<WindowEvent>(&event)) {
        switch (win->action) {
        case WindowAction::CloseRequested: OnCloseRequested.Invoke(); break;
        case WindowAction::FocusLost:
            // Keys and buttons released while another window has focus never arrive here.
            touches_.CancelAll();
            synth_.Reset(touches_);
            ui_.PointerCancel();
            gestures_.Cancel();
            mouseDown_ = false;
            uiFinger_.reset();
            // With the list empty, late moves and releases of these fingers no longer reach the
            // touch list or the UI.
            gameFingers_.clear();
            break;
        case WindowAction::Resized: break;  // the window backend sets the screen size itself
        }
    }
}

void InputRouter::Input(World& world) {
    // All events of a frame share this one time.
    double now = world.Time().RealTime();
    for (EventSource* source : {source_, extraSource_, static_cast<EventSource*>(pads_)}) {
        if (!source) continue;
        // Emptied before each poll, so no source's events are handled twice; the member keeps its
        // storage between frames.
        pending_.clear();
        source->Poll(pending_);
        for (auto& e : pending_) Handle(e, now);
    }
    // Must follow the routing, so a key pressed this frame starts its touch now, and come before
    // BeginFrame, so that touch is in the frame's list.
    synth_.Step(touches_);
    touches_.BeginFrame();
}

} // namespace engine
