/*
 * Collects the fingers of one gesture from the first press to the last lift and decides only at
 * that lift what it was. The largest number of fingers held at once, whether one moved beyond the
 * slop, and the duration choose the gesture. The times of earlier taps are kept between gestures
 * to recognise double taps.
 */
#include "engine/accessibility/ReaderGestures.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"

namespace engine {

void ReaderGestures::FingerDown(std::int64_t finger, Vec2 p, double now) {
    if (down_.empty()) {
        fingersInGesture_ = 0;
        moved_ = false;
        gestureStart_ = now;
        firstStart_ = p;
    }
    down_.push_back({finger, p, p});
    // The peak is kept, so a two-finger tap still counts as two when its fingers lift one after
    // the other.
    fingersInGesture_ = std::max(fingersInGesture_, static_cast<int>(down_.size()));
}

void ReaderGestures::FingerMove(std::int64_t finger, Vec2 p, double) {
    float slop = kTapSlopFraction * static_cast<float>(Screen::Height());
    for (auto& f : down_) {
        if (f.id != finger) continue;
        f.at = p;
        // The flag stays set for the whole gesture: a finger that wanders off and comes back is no
        // tap.
        if (Vec2::Distance(f.start, p) > slop) moved_ = true;
    }
}

void ReaderGestures::FingerUp(std::int64_t finger, Vec2 p, double now) {
    auto it = std::find_if(down_.begin(), down_.end(), [&](const Finger& f) { return f.id == finger; });
    if (it == down_.end()) return;
    it->at = p;
    Vec2 start = it->start;
    float slop = kTapSlopFraction * static_cast<float>(Screen::Height());
    if (Vec2::Distance(start, p) > slop) moved_ = true;
    down_.erase(it);
    if (!down_.empty()) return;  // the gesture ends with its last finger

    double duration = now - gestureStart_;
    if (fingersInGesture_ == 2) {
        if (!moved_ && duration <= kTapTime) {
            if (lastTwoFingerTap_ >= 0 && gestureStart_ - lastTwoFingerTap_ <= kDoubleTapGap) {
                lastTwoFingerTap_ = -1;
                Emit(ReaderGesture::PauseGesture, p);
            } else {
                lastTwoFingerTap_ = now;
            }
        }
        // A tap made before a two-finger gesture must not pair with one made after it.
        lastTap_ = -1;
        return;
    }
    if (fingersInGesture_ != 1) return;

    Vec2 d = p - start;
    float swipe = kSwipeFraction * static_cast<float>(Screen::Height());
    // Tested before moved_, since a swipe has to exceed the slop: on a screen 1000 pixels high it
    // needs 60, the slop is 25.
    if (std::fabs(d.x) >= swipe && std::fabs(d.x) > std::fabs(d.y) && duration <= kSwipeTime) {
        lastTap_ = -1;
        Emit(d.x > 0 ? ReaderGesture::Next : ReaderGesture::Previous, p);
        return;
    }
    if (moved_ || duration > kTapTime) return;
    // The first tap has already sent Explore, so Activate follows it. Clearing lastTap_ makes a
    // third quick tap start a new pair.
    if (lastTap_ >= 0 && gestureStart_ - lastTap_ <= kDoubleTapGap) {
        lastTap_ = -1;
        Emit(ReaderGesture::Activate, p);
    } else {
        lastTap_ = now;
        Emit(ReaderGesture::Explore, p);
    }
}

void ReaderGestures::Cancel() {
    down_.clear();
    lastTap_ = lastTwoFingerTap_ = -1;
}

} // namespace engine
