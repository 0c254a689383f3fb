#pragma once
// Plays short synthetic touches for the keyboard, so that keys go through the same gesture
// recogniser as fingers: an arrow key (or W A S D) is a swipe that starts at the centre of the screen,
// moves in its direction to a quarter of the screen height (well past the tenth the recogniser
// needs) and lifts; holding Space is a still touch at the centre until Space is released.
//
// The swipe is heard when it lifts, so every frame it lasts is a frame between the key and its
// sound (17 ms each at 60 Hz): it moves in one frame, the fewest that still shows a movement.
//
// One action per frame, so the game sees Began, Moved..., Ended in separate frames whatever the
// frame rate. Keys pressed while a touch plays are queued and played after it.
#include <deque>

#include "engine/input/SwipeDirection.h"
#include "engine/input/TouchScreen.h"

namespace engine {

class KeyTouchSynth {
public:
    // Frames in which the touch moves between its Began and its Ended frame.
    static constexpr int kMoveFrames = 1;
    // How far a swipe travels, as a fraction of the screen height.
    static constexpr float kSwipeDistance = 0.25f;
    // Keys queued beyond this are dropped (a key held on auto-repeat must not queue forever).
    static constexpr size_t kMaxQueued = 4;

    void Swipe(SwipeDirection direction);
    void HoldBegin();
    void HoldEnd();
    // True while a synthetic touch is down or queued.
    bool Busy() const { return active_ || !queue_.empty(); }
    // True when the next Step changes the touch: a queued touch starts, a swipe moves or lifts, a
    // hold whose key went up lifts. A hold kept down changes nothing. The windowed driver runs such
    // a frame at once instead of at the next display frame, so a key's swipe is done a few
    // milliseconds after the key rather than three frames later.
    bool ChangesNextStep() const;
    // Ends what is playing and forgets the queue.
    void Reset(TouchScreen& touches);

    // Call once per frame before TouchScreen::BeginFrame.
    void Step(TouchScreen& touches);

private:
    enum class Kind { Swipe, Hold };
    struct Script {
        Kind kind;
        SwipeDirection direction;
    };
    static constexpr TouchId kId{TouchSource::Keyboard, 0};

    std::deque<Script> queue_;
    bool active_ = false;
    Script current_{Kind::Swipe, SwipeDirection::Up};
    int frame_ = 0;
    bool holdDown_ = false;     // Space is held now
    bool holdQueued_ = false;   // a hold script waits in the queue
    Vec2 start_;
};

} // namespace engine
