/*
 * Collects presses, moves and releases as contacts and turns them once per frame into the touch
 * list that the game reads. The feeding calls only change a contact's position and flags;
 * BeginFrame alone decides phases, one per contact per frame, and removes a contact after its last
 * phase has been reported. Contacts stay in the order they were pressed, which gives the list its
 * order. Injected lists take the place of this work for as long as any are queued.
 */
#include "engine/input/TouchScreen.h"

#include <algorithm>
#include <cassert>

#include "engine/app/Screen.h"

namespace engine {

namespace {
TouchScreen* g_current = nullptr;
} // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

TouchScreen::TouchScreen() : previous_(g_current) { g_current = this; }
TouchScreen::~TouchScreen() {
    // Nested touch screens must end in reverse order of creation: each hands the current role back
    // to the one it took it from.
    if (g_current == this) g_current = previous_;
}

TouchScreen& TouchScreen::Get() {
    assert(g_current && "no touch screen: create engine::Platform at start (tests may create an engine::TouchScreen)");
    return *g_current;
}
TouchScreen* TouchScreen::Current() { return g_current; }

const Touch& TouchScreen::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "GetTouch index out of range: check TouchCount() first");
    return frame_[static_cast<size_t>(index)];
}

float TouchScreen::ScreenWidth() const { return static_cast<float>(Screen::Width()); }
float TouchScreen::ScreenHeight() const { return static_cast<float>(Screen::Height()); }

// The pointer leads into contacts_, so it must not be kept across a Press or a BeginFrame, which
// can move or remove elements.
TouchScreen::Contact* TouchScreen::Live(TouchId id) {
    // The newest contact with this id that is still down: a quick second press of the same mouse
    // button makes a new contact while the first still waits for its Ended frame.
    for (auto it = contacts_.rbegin(); it != contacts_.rend(); ++it) {
        if (it->id == id && !it->released && !it->canceled) return &*it;
    }
    return nullptr;
}

bool TouchScreen::HasContact(TouchId id) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& c) { return c.id == id && !c.released && !c.canceled; });
}

void TouchScreen::Press(TouchId id, Vec2 position) {
    if (Live(id)) Release(id, position);   // a lost release: end the old contact first
    Contact c;
    c.id = id;
    c.position = position;
    // Movement is measured from the press position. A press at (10, 10) moved to (10, 30) before
    // the next frame gives Began at (10, 10), then Moved at (10, 30) with a delta of (0, 20).
    c.reported = position;
    contacts_.push_back(c);
}

void TouchScreen::Move(TouchId id, Vec2 position) {
    if (auto* c = Live(id)) c->position = position;
}

void TouchScreen::Release(TouchId id, Vec2 position) {
    if (auto* c = Live(id)) {
        c->position = position;
        c->released = true;
    }
}

void TouchScreen::Cancel(TouchId id) {
    if (auto* c = Live(id)) c->canceled = true;
}

void TouchScreen::CancelAll() {
    for (auto& c : contacts_) {
        if (!c.released && !c.canceled) c.canceled = true;
    }
}

void TouchScreen::Inject(std::vector<Touch> frame) { injected_.push_back(std::move(frame)); }

void TouchScreen::BeginFrame() {
    frame_.clear();
    // An injected list uses up the whole frame, even when it is empty, in which case the game sees
    // no touches. Contacts can still be fed meanwhile, but their phases do not advance until the
    // queue is empty.
    if (!injected_.empty()) {
        frame_ = std::move(injected_.front());
        injected_.pop_front();
        return;
    }
    // Finished contacts are removed before the list is built, so none appears again after its
    // Ended or Canceled frame.
    std::erase_if(contacts_, [](const Contact& c) { return c.finished; });
    for (auto& c : contacts_) {
        Touch t;
        t.id = c.id;
        // Tested before the other flags, so a contact pressed and released or canceled between two
        // frames still shows its Began first.
        if (!c.beganReported) {
            // The press position: a move before this frame shows as Moved in the next one.
            c.beganReported = true;
            t.phase = TouchPhase::Began;
            t.position = c.reported;
        } else if (c.canceled) {
            t.phase = TouchPhase::Canceled;
            // A canceled touch stays where the game last saw it, with a zero delta, even if it
            // moved since.
            t.position = c.reported;
            c.finished = true;
        } else if (c.released) {
            t.phase = TouchPhase::Ended;
            t.position = c.position;
            // The last stretch of movement arrives with the Ended phase itself: last reported at x
            // = 100 and released at x = 130, the touch ends at 130 with a delta of 30 and no Moved
            // frame between.
            t.deltaPosition = c.position - c.reported;
            c.reported = c.position;
            c.finished = true;
        } else {
            t.position = c.position;
            t.deltaPosition = c.position - c.reported;
            t.phase = (t.deltaPosition == Vec2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
            c.reported = c.position;
        }
        frame_.push_back(t);
    }
}

} // namespace engine
