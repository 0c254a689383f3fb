#pragma once
// The screen reader's touchscreen gestures, recognised from raw finger events while the reader is
// on: a one-finger swipe right or left moves to the next or previous element, a tap focuses the
// element under the finger, a double tap uses the focused element, and a two-finger double tap is
// the pause gesture. Times are real seconds; distances scale with the screen height.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

enum class ReaderGesture { Next, Previous, Explore, Activate, PauseGesture };

class ReaderGestures {
public:
    static constexpr float kSwipeFraction = 0.06f;  // of the screen height
    static constexpr float kTapSlopFraction = 0.025f;
    static constexpr double kTapTime = 0.35;        // longest press that is still a tap
    static constexpr double kSwipeTime = 0.8;
    static constexpr double kDoubleTapGap = 0.3;    // from the first tap's lift to the second's press

    // Positions: screen pixels, y down.
    void FingerDown(std::int64_t finger, Vec2 p, double now);
    void FingerMove(std::int64_t finger, Vec2 p, double now);
    void FingerUp(std::int64_t finger, Vec2 p, double now);
    void Cancel();

    // Called with each recognised gesture and where it happened.
    std::function<void(ReaderGesture, Vec2)> onGesture;

private:
    struct Finger {
        std::int64_t id;
        Vec2 start, at;
    };
    void Emit(ReaderGesture g, Vec2 p) {
        if (onGesture) onGesture(g, p);
    }

    std::vector<Finger> down_;
    int fingersInGesture_ = 0;
    bool moved_ = false;
    double gestureStart_ = 0;
    Vec2 firstStart_;
    double lastTap_ = -1;
    double lastTwoFingerTap_ = -1;
};

} // namespace engine
