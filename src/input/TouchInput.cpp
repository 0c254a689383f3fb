/*
 * Update samples the first touch each frame and measures it from the position saved at touch-down.
 * Distance and time build up in fields until the finger lifts, when at most one event is raised,
 * swipes being tested first. Displacement and direction are worked out afresh every frame, while
 * the swiping and hold state lasts until the next touch-down.
 */
#include "input/TouchInput.h"

#include <cmath>

#include "core/GameTrace.h"
#include "engine/input/TouchScreen.h"
#include "engine/time/FrameTime.h"

namespace earshot {

TouchInput::TouchInput(float tapDuration) : tapDuration(tapDuration) { ReceiveUpdates(true); }

engine::Vec2 TouchInput::SwipeDeltaScaled() const {
    if (width <= 0 || height <= 0) return {};
    return {swipeDelta.x / width, swipeDelta.y / height};
}

void TouchInput::Awake() {
    // Read once: the recogniser keeps the size it woke with, as a phone app keeps its orientation.
    auto& screen = engine::TouchScreen::Get();
    width = screen.ScreenWidth();
    height = screen.ScreenHeight();
}

void TouchInput::Update() {
    swipeDelta = {};
    swipeDirection = earshot::SwipeDirection::None;

    auto& screen = engine::TouchScreen::Get();
    if (screen.TouchCount() == 0) {
        touching = false;
        return;
    }
    touching = true;
    touch = screen.GetTouch(0);

    if (touch.phase == engine::TouchPhase::Began) {
        touchStartPosition = touch.position;
        touchDuration = 0;
        holdDuration = 0;
        swiping = false;
        canHold = true;
        return;
    }

    swipeDelta = touch.position - touchStartPosition;
    // Both axes against the height: the same number of pixels makes a swipe either way.
    if (std::abs(swipeDelta.x) / height >= SWIPE_THRESHOLD || std::abs(swipeDelta.y) / height >= SWIPE_THRESHOLD) {
        // Stays set until the next touch-down, so a finger that strays 108 pixels on a screen 1080
        // high and comes back still ends as a swipe.
        swiping = true;
        canHold = false;
        holdDuration = 0;
    } else if (canHold && touchDuration > tapDuration) {
        // The tap time is not included: with 0.15 s frames and a tapDuration of 0.2, the third
        // frame after touch-down is the first to add here.
        holdDuration += Time().DeltaTime();
    }

    // The longer axis wins and a tie counts as horizontal: (30, 30) gives Right.
    if (std::abs(swipeDelta.x) >= std::abs(swipeDelta.y)) {
        swipeDirection = swipeDelta.x > 0 ? earshot::SwipeDirection::Right : earshot::SwipeDirection::Left;
    } else {
        swipeDirection = swipeDelta.y > 0 ? earshot::SwipeDirection::Up : earshot::SwipeDirection::Down;
    }

    if (touch.phase != engine::TouchPhase::Ended) {
        touchDuration += Time().DeltaTime();
        return;
    }

    if (swiping) {
        GameTrace::Swipe(swipeDirection);
        onSwipe.Invoke(swipeDirection);
        // Cleared once reported, so a component polling later in the frame does not read the same
        // swipe again.
        swipeDirection = earshot::SwipeDirection::None;
    } else if (touchDuration <= tapDuration) {
        GameTrace::Tap();
        onTap.Invoke();
    } else if (canHold) {
        GameTrace::Hold(holdDuration);
        onHold.Invoke(holdDuration);
    }
}

} // namespace earshot
