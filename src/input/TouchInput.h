#pragma once
// The gesture recogniser: turns the touch list into swipes, taps and holds. A long-lived service
// of the start-up object (App::TouchInput), working in every scene.
//
// It follows the first touch of the list only. A gesture is reported once, in the frame the finger
// is lifted: a swipe when the finger moved at least a tenth of the screen height (on either axis,
// both measured against the height) at any time during the touch; else a tap when the touch lasted
// no longer than tapDuration; else a hold with the time it was held still. A cancelled touch
// reports nothing. The live state (Touching, SwipeDirection, HoldDuration, SwipeDeltaScaled) is
// for components that poll it every frame.
//
// The scene switcher disables this component during a scene change; while disabled it reads
// nothing, so a touch whose beginning it missed is measured from the previous touch's start.
#include "core/SwipeDirection.h"
#include "engine/events/Event.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "input/HoldEvent.h"
#include "input/SwipeEvent.h"

namespace earshot {

class TouchInput : public engine::ComponentOf<TouchInput> {
public:
    // The swipe distance, as a fraction of the screen height.
    static constexpr float SWIPE_THRESHOLD = 0.1f;

    // tapDuration: seconds; the longest touch that is still a tap, and the time after which a still
    // finger starts to count as a hold.
    explicit TouchInput(float tapDuration = 0.2f);

    SwipeEvent& OnSwipe() { return onSwipe; }
    engine::Event<>& OnTap() { return onTap; }
    HoldEvent& OnHold() { return onHold; }

    earshot::SwipeDirection SwipeDirection() const { return swipeDirection; }
    bool Touching() const { return touching; }
    // Keeps its value after the finger is lifted, until the next touch begins.
    float HoldDuration() const { return holdDuration; }
    // The current displacement as fractions of the screen's width and height.
    engine::Vec2 SwipeDeltaScaled() const;

    float TapDuration() const { return tapDuration; }

protected:
    void Awake() override;
    void Update() override;

private:
    float tapDuration;
    earshot::SwipeDirection swipeDirection = earshot::SwipeDirection::None;
    engine::Vec2 touchStartPosition;
    engine::Vec2 swipeDelta;
    float width = 0;
    float height = 0;
    engine::Touch touch;
    float touchDuration = 0;
    bool touching = false;
    float holdDuration = 0;
    bool swiping = false;
    bool canHold = false;
    SwipeEvent onSwipe;
    engine::Event<> onTap;
    HoldEvent onHold;
};

} // namespace earshot
