#pragma once
// The platform's touch list, read by the game's gesture recogniser once per frame.
//
// Contacts are fed by backends (SDL fingers, the mouse, synthetic key touches) at any time during
// the frame; BeginFrame (frame step 3) turns them into this frame's list, where each phase of a
// contact is seen in exactly one frame: a Began frame, Moved or Stationary frames, an Ended (or
// Canceled) frame, and then the contact is gone. A press and release between two frames still gives
// a Began frame followed by an Ended frame at the release position.
//
// Positions are pixels with y growing upward (0 at the bottom edge), as on a phone.
#include <deque>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class TouchScreen {
public:
    TouchScreen();
    ~TouchScreen();
    TouchScreen(const TouchScreen&) = delete;
    TouchScreen& operator=(const TouchScreen&) = delete;

    // The touch screen of the running platform (see Platform.h). Asserts when there is none.
    static TouchScreen& Get();
    static TouchScreen* Current();

    // ---- what the game reads
    int TouchCount() const { return static_cast<int>(frame_.size()); }
    // Index 0 is the oldest contact still on the screen.
    const Touch& GetTouch(int index) const;
    float ScreenWidth() const;
    float ScreenHeight() const;

    // ---- what backends feed (pixels, y upward)
    void Press(TouchId id, Vec2 position);
    void Move(TouchId id, Vec2 position);
    void Release(TouchId id, Vec2 position);
    void Cancel(TouchId id);
    // Cancels every contact (the window lost focus, input was switched off).
    void CancelAll();
    bool HasContact(TouchId id) const;

    // Tests: the list the game sees on the next frame, instead of the contacts' list. Queued lists
    // are used one per frame, in order; the contacts are left alone meanwhile.
    void Inject(std::vector<Touch> frame);

    // Frame step: builds this frame's list.
    void BeginFrame();

private:
    struct Contact {
        TouchId id;
        Vec2 position;
        Vec2 reported;        // position in the last report
        bool beganReported = false;
        bool released = false;
        bool canceled = false;
        bool finished = false;  // Ended or Canceled has been reported
    };
    Contact* Live(TouchId id);

    std::vector<Contact> contacts_;
    std::vector<Touch> frame_;
    std::deque<std::vector<Touch>> injected_;
    TouchScreen* previous_ = nullptr;
};

} // namespace engine
