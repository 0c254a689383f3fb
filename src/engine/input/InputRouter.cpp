/*
 * Turns window, mouse, finger and key events into calls on the screen reader, the UI and the
 * game's touch list. Input polls the window source and then the extra one, and Handle routes each
 * event by its type. Keys go first to fixed commands, then to the UI if it takes keys, and
 * otherwise to the touch synthesizer. A finger's receiver is settled when it goes down and
 * remembered until it lifts, so the game and the UI get matching ends for the touches they saw
 * begin. The synthesizer steps after the events are routed and before the touch list begins its
 * frame.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/TouchScreen.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {
constexpr TouchId kMouse{TouchSource::Mouse, 0};
} // namespace

// The gesture recogniser calls back from inside the finger calls made in OnFinger, so a gesture
// acts on the reader at once, in the middle of routing. The callback keeps a raw this, so the
// router must stay at the address where it was built.
InputRouter::InputRouter(TouchScreen& touches, ScreenReader& reader, UiEventSystem& ui, EventSource* source)
    : touches_(touches), reader_(reader), ui_(ui), source_(source) {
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

// Flips y, because the touch list counts upward from the bottom: on a screen 720 high, window y
// 100 becomes 620. The UI pointer calls take the window position unflipped.
Vec2 InputRouter::ToTouch(Vec2 w) const { return {w.x, touches_.ScreenHeight() - w.y}; }

bool InputRouter::ReaderTakesFingers() { return reader_.IsEnabled() && UiTakesKeys(); }

// Asked afresh for each key or new finger, since the elements and the paused state can change
// between two events. One suitable element is enough; an empty screen gives false, which sends the
// arrows to play.
bool InputRouter::UiTakesKeys() {
    if (reader_.IsReadingPaused()) return false;
    for (auto* e : reader_.ElementsInOrder()) {
        // With the reader on every element can be focused; without it, only usable controls.
        if (reader_.IsEnabled() || (e->Control() && e->IsInteractable())) return true;
    }
    return false;
}

void InputRouter::OnKey(const KeyEvent& e) {
    if (!e.down) {
        // Sent whoever took the press: if a menu opens while Space is held in play, the release
        // must still end the synthetic touch.
        if (e.key == Key::Space || e.key == Key::Enter) synth_.HoldEnd();
        return;
    }
    switch (e.key) {
    case Key::F2:
        if (!e.repeat) reader_.ToggleEnabled();
        return;
    case Key::F11:
        if (!e.repeat) OnToggleFullscreen.Invoke();
        return;
    case Key::Control: reader_.StopSpeaking(); return;
    case Key::P:
        // The listener count is how the router tells that a run is on. While one listens, repeats
        // of P are swallowed too, so holding the key neither pauses again nor types a letter.
        if (reader_.OnPauseGesture.ListenerCount() > 0) {
            if (!e.repeat) reader_.RaisePauseGesture();
            return;
        }
        break;  // no run listens: a letter for the menus
    case Key::Digit1:
    case Key::Digit2:
    case Key::Digit3:
        if (!e.repeat) OnGameKey.Invoke(e.key);
        return;
    case Key::Escape:
        if (e.repeat) return;
        if (reader_.OnPauseGesture.ListenerCount() > 0) reader_.RaisePauseGesture();
        else ui_.Back();
        return;
    case Key::Backspace:
        if (!e.repeat) ui_.Back();
        return;
    default: break;
    }

    // From here the UI has the key to itself: the return after the switch keeps a menu key from
    // also playing a swipe. Focus moves and slider steps follow auto-repeat, but Enter and Space
    // act once per press.
    if (UiTakesKeys()) {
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
            if (!e.repeat) reader_.ActivateFocused();
            break;
        case Key::Left: reader_.AdjustFocused(-1); break;
        case Key::Right: reader_.AdjustFocused(+1); break;
        // A large step: Adjust reads a direction beyond 1 as one (Slider.h).
        case Key::PageDown: reader_.AdjustFocused(-2); break;
        case Key::PageUp: reader_.AdjustFocused(+2); break;
        default:
            // W, A, S and D have no case in this switch, so in a menu they land here and search by
            // letter.
            if (e.letter) reader_.FocusNextStartingWith(e.letter);
            break;
        }
        return;
    }
    if (e.repeat) return;  // a held arrow is one swipe, not a stream of them
    switch (e.key) {
    case Key::Up:
    case Key::W: synth_.Swipe(SwipeKey::Up); break;
    case Key::Down:
    case Key::S: synth_.Swipe(SwipeKey::Down); break;
    case Key::Left:
    case Key::A: synth_.Swipe(SwipeKey::Left); break;
    case Key::Right:
    case Key::D: synth_.Swipe(SwipeKey::Right); break;
    case Key::Space:
    case Key::Enter: synth_.HoldBegin(); break;
    default: break;
    }
}

// Feeds the reader's gestures first, then decides separately whether the finger is also a game
// touch. A gesture can therefore change the reader's state before ReaderTakesFingers is asked
// below.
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
    bool isGameFinger = std::find(gameFingers_.begin(), gameFingers_.end(), e.finger) != gameFingers_.end();
    if (e.action == FingerAction::Down) {
        // A finger refused here never enters gameFingers_, so its later moves and lift are dropped
        // even if the reader gives up the fingers meanwhile. A finger accepted here stays with the
        // game to its end, even if a menu opens under it.
        if (ReaderTakesFingers()) return;
        gameFingers_.push_back(e.finger);
        touches_.Press(id, ToTouch(e.position));
        // One pointer at a time drives the UI. If finger 7 goes down and then finger 9, both are
        // touches but only 7 is the pointer; when 7 lifts, 9 does not inherit the role, because
        // the role is given only on a press.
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
    // Reached only by a lift or a cancel, as moves have returned above. Forgetting the finger here
    // lets its id be used again for a new touch.
    std::erase(gameFingers_, e.finger);
    if (isUi) uiFinger_.reset();
}

void InputRouter::Handle(const PlatformEvent& event, double now) {
    if (auto* k = std::get_if<KeyEvent>(&event)) {
        OnKey(*k);
    } else if (auto* b = std::get_if<MouseButtonEvent>(&event)) {
        // The flag pairs presses with releases: a second press while down is ignored, and so is a
        // release with no recorded press, such as one that arrives after lost focus cleared the
        // flag.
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
        if (mouseDown_) {
            touches_.Move(kMouse, ToTouch(m->position));
            if (!uiFinger_) ui_.PointerMove(m->position);
        }
    } else if (auto* w = std::get_if<MouseWheelEvent>(&event)) {
        ui_.Wheel(w->position, w->steps);
    } else if (auto* f = std::get_if<FingerEvent>(&event)) {
        OnFinger(*f, now);
    } else if (auto* win = std::get_if<WindowEvent>(&event)) {
        switch (win->action) {
        case WindowAction::CloseRequested: OnCloseRequested.Invoke(); break;
        case WindowAction::FocusLost:
            // Keys and buttons released while another window has focus never arrive here.
            touches_.CancelAll();
            synth_.Reset(touches_);
            ui_.PointerCancel();
            gestures_.Cancel();
            // With the finger list emptied, a late move or lift of a finger that was down before
            // the loss finds no entry in OnFinger and is ignored.
            mouseDown_ = false;
            uiFinger_.reset();
            gameFingers_.clear();
            break;
        case WindowAction::Resized: break;  // the window backend sets the screen size itself
        }
    }
}

// One time stamp serves every event of the frame, so the gestures see events of the same poll as
// simultaneous.
void InputRouter::Input(World& world) {
    double now = world.Time().RealTime();
    for (EventSource* source : {source_, extraSource_}) {
        if (!source) continue;
        pending_.clear();
        source->Poll(pending_);
        for (auto& e : pending_) Handle(e, now);
    }
    // The step must follow routing, so that a key read this frame can start its touch this frame,
    // and must precede BeginFrame, which builds the list from what was pressed, moved and
    // released.
    synth_.Step(touches_);
    touches_.BeginFrame();
}

} // namespace engine
