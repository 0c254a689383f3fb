/*
 * Plays swipes and holds as one made-up finger on the touch list. Requests wait in queue_, and
 * each Step moves one gesture on by a stage: a press at mid-screen, then moves or waiting, then
 * the release. The next gesture starts no sooner than the Step after that release.
 */
#include "engine/input/KeyTouchSynth.h"

namespace engine {

void KeyTouchSynth::Swipe(SwipeDirection direction) {
    if (direction == SwipeDirection::None || queue_.size() >= kMaxQueued) return;
    queue_.push_back({Kind::Swipe, direction});
}

void KeyTouchSynth::HoldBegin() {
    if (holdDown_) return;   // key repeat
    holdDown_ = true;
    if (queue_.size() >= kMaxQueued) return;
    queue_.push_back({Kind::Hold, SwipeDirection::Up});
    holdQueued_ = true;
}

void KeyTouchSynth::HoldEnd() { holdDown_ = false; }

bool KeyTouchSynth::ChangesNextStep() const {
    // Mirrors the branches of Step, so a change to one needs the same change in the other.
    if (!active_) return !queue_.empty();
    if (current_.kind == Kind::Swipe) return true;
    return !holdDown_ || holdQueued_;
}

void KeyTouchSynth::Reset(TouchScreen& touches) {
    if (active_) touches.Cancel(kId);
    active_ = false;
    queue_.clear();
    holdQueued_ = false;
}

void KeyTouchSynth::Step(TouchScreen& touches) {
    if (!active_) {
        if (queue_.empty()) return;
        current_ = queue_.front();
        queue_.pop_front();
        if (current_.kind == Kind::Hold) holdQueued_ = false;
        active_ = true;
        frame_ = 0;
        start_ = {touches.ScreenWidth() / 2, touches.ScreenHeight() / 2};
        touches.Press(kId, start_);
        return;
    }
    ++frame_;
    if (current_.kind == Kind::Hold) {
        // A hold whose key went up before it started still plays as a short press.
        if (!holdDown_ || holdQueued_) {
            // A newer press in the queue also ends this hold, or it would wait until the key went
            // up.
            touches.Release(kId, start_);
            active_ = false;
        }
        return;
    }
    float distance = kSwipeDistance * touches.ScreenHeight();
    Vec2 dir;
    switch (current_.direction) {
    case SwipeDirection::Up: dir = {0, 1}; break;   // y grows upward on the touch screen
    case SwipeDirection::Down: dir = {0, -1}; break;
    case SwipeDirection::Left: dir = {-1, 0}; break;
    case SwipeDirection::Right: dir = {1, 0}; break;
    case SwipeDirection::None: break;   // never queued
    }
    if (frame_ <= kMoveFrames) {
        // The last move covers the full distance; the release follows one Step later at the same
        // point.
        touches.Move(kId, start_ + dir * (distance * frame_ / kMoveFrames));
    } else {
        touches.Release(kId, start_ + dir * distance);
        active_ = false;
    }
}

} // namespace engine
