/*
 * Checks how contacts turn into touches frame by frame, and how keys are played as touches. Press,
 * Move, Release and CancelAll only report events; BeginFrame then fixes what GetTouch shows for
 * that frame, so events that arrive together may be spread over several frames. KeyTouchSynth sits
 * in front of it: Swipe, HoldBegin and HoldEnd ask for gestures, and each Step feeds the screen
 * the part for one frame. The tests that use both therefore call Step before every BeginFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyTouchSynth.h"
#include "engine/input/TouchScreen.h"
#include "engine/app/Screen.h"

using engine::KeyTouchSynth;
using engine::SwipeDirection;
using engine::Touch;
using engine::TouchId;
using engine::TouchPhase;
using engine::TouchScreen;
using engine::TouchSource;
using engine::Vec2;

namespace {
// The source and the number together identify a contact; a second finger in these tests differs by
// number alone.
constexpr TouchId kFinger{TouchSource::Finger, 7};

// The phase of touch 0 in each frame, or "none" for a frame with no touch.
struct Frame {
    int count;
    TouchPhase phase;
    Vec2 position;
};

// Each call moves the screen on by one frame, so call it once per frame and read further details
// of that same frame through GetTouch.
Frame Observe(TouchScreen& t) {
    t.BeginFrame();
    // The phase here is only a filler; an empty frame is recognised by its count of 0.
    if (t.TouchCount() == 0) return {0, TouchPhase::Canceled, {}};
    return {t.TouchCount(), t.GetTouch(0).phase, t.GetTouch(0).position};
}
} // namespace

TEST(TouchScreen, EachPhaseOfAContactIsSeenInItsOwnFrame) {
    TouchScreen t;
    t.Press(kFinger, {100, 200});
    Frame f = Observe(t);
    EXPECT_EQ(f.phase, TouchPhase::Began);
    EXPECT_EQ(f.position, Vec2(100, 200));

    t.Move(kFinger, {130, 260});
    f = Observe(t);
    EXPECT_EQ(f.phase, TouchPhase::Moved);
    EXPECT_EQ(f.position, Vec2(130, 260));
    // The delta is measured from the position in the frame before: 130 - 100 = 30 and 260 - 200 =
    // 60.
    EXPECT_EQ(t.GetTouch(0).deltaPosition, Vec2(30, 60));

    f = Observe(t);
    EXPECT_EQ(f.phase, TouchPhase::Stationary);

    t.Release(kFinger, {140, 300});
    f = Observe(t);
    EXPECT_EQ(f.phase, TouchPhase::Ended);
    EXPECT_EQ(f.position, Vec2(140, 300));

    EXPECT_EQ(Observe(t).count, 0);
}

// Three events before the first frame take two frames to show. Began keeps the press point (10,
// 10) rather than the latest one, Ended has the lift point (300, 10), and the move to (200, 10)
// gets no frame of its own.
TEST(TouchScreen, PressMoveAndReleaseBetweenTwoFramesStillGiveBeganThenEndedWhereItLifted) {
    TouchScreen t;
    t.Press(kFinger, {10, 10});
    t.Move(kFinger, {200, 10});
    t.Release(kFinger, {300, 10});
    Frame began = Observe(t);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.position, Vec2(10, 10));
    Frame ended = Observe(t);
    EXPECT_EQ(ended.phase, TouchPhase::Ended);
    EXPECT_EQ(ended.position, Vec2(300, 10));
    EXPECT_EQ(Observe(t).count, 0);
}

TEST(TouchScreen, ACancelledContactEndsAsCanceledAndOlderContactsStayFirst) {
    TouchScreen t;
    TouchId second{TouchSource::Finger, 8};
    t.Press(kFinger, {1, 1});
    Observe(t);
    t.Press(second, {5, 5});
    // BeginFrame is called directly because both touches are looked at, while Observe returns only
    // touch 0.
    t.BeginFrame();
    ASSERT_EQ(t.TouchCount(), 2);
    EXPECT_EQ(t.GetTouch(0).id, kFinger);
    EXPECT_EQ(t.GetTouch(1).phase, TouchPhase::Began);

    t.CancelAll();
    t.BeginFrame();
    ASSERT_EQ(t.TouchCount(), 2);
    EXPECT_EQ(t.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(t.GetTouch(1).phase, TouchPhase::Canceled);
    // Cancelled touches are reported for a single frame, just as ended ones are.
    EXPECT_EQ(Observe(t).count, 0);
}

// Each Inject call queues a whole frame, so two calls in a row are seen in two successive frames
// instead of the later replacing the earlier.
TEST(TouchScreen, InjectedFramesReplaceTheContactsOneFrameEach) {
    TouchScreen t;
    t.Inject({Touch{kFinger, TouchPhase::Began, {50, 50}, {}}});
    t.Inject({Touch{kFinger, TouchPhase::Ended, {50, 400}, {}}});
    EXPECT_EQ(Observe(t).phase, TouchPhase::Began);
    Frame f = Observe(t);
    EXPECT_EQ(f.phase, TouchPhase::Ended);
    EXPECT_EQ(f.position, Vec2(50, 400));
    EXPECT_EQ(Observe(t).count, 0);
}

struct SwipeCase {
    SwipeDirection key;
    Vec2 direction;  // unit direction in touch coordinates (y up)
};

std::string SwipeName(const testing::TestParamInfo<SwipeCase>& info) {
    // Indexed by the value of the enum, so the order must match SwipeDirection, with None first.
    static const char* const names[] = {"None", "Up", "Down", "Left", "Right"};
    return names[static_cast<int>(info.param.key)];
}

class KeySwipe : public testing::TestWithParam<SwipeCase> {};

// On a 1080 x 1920 screen the touch begins in the centre, (540, 960), and has to travel more than
// 192 pixels, a tenth of the height, for sideways swipes too.
TEST_P(KeySwipe, MovesPastATenthOfTheScreenHeightInItsDirectionThenEnds) {
    engine::ScopedScreenSize size(1080, 1920);
    TouchScreen t;
    KeyTouchSynth synth;
    synth.Swipe(GetParam().key);

    std::vector<Frame> frames;
    for (int i = 0; i < 20; ++i) {
        synth.Step(t);
        frames.push_back(Observe(t));
    }
    ASSERT_EQ(frames[0].count, 1);
    ASSERT_EQ(frames[0].phase, TouchPhase::Began);
    Vec2 start = frames[0].position;
    EXPECT_EQ(start, Vec2(540, 960));

    // Skips the Moved frames, so end stops at the first frame that is something else, which has to
    // be the Ended one.
    size_t end = 1;
    while (end < frames.size() && frames[end].count == 1 && frames[end].phase == TouchPhase::Moved) ++end;
    ASSERT_GT(end, 1u) << "the touch should move over at least one frame before it lifts";
    ASSERT_LT(end, frames.size());
    ASSERT_EQ(frames[end].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[end + 1].count, 0) << "the touch is gone after its Ended frame";

    Vec2 d = frames[end].position - start;
    // The dot product gives the travel in the wanted direction and the cross product the drift to
    // the side. For Up, (0, 1), along is d.y and across is d.x.
    float along = d.x * GetParam().direction.x + d.y * GetParam().direction.y;
    float across = d.x * GetParam().direction.y - d.y * GetParam().direction.x;
    EXPECT_GT(along, 0.1f * 1920);
    EXPECT_FLOAT_EQ(across, 0);
    EXPECT_FALSE(synth.Busy());
}

INSTANTIATE_TEST_SUITE_P(Directions, KeySwipe,
                         testing::Values(SwipeCase{SwipeDirection::Up, {0, 1}}, SwipeCase{SwipeDirection::Down, {0, -1}},
                                         SwipeCase{SwipeDirection::Left, {-1, 0}}, SwipeCase{SwipeDirection::Right, {1, 0}}),
                         SwipeName);

TEST(KeyTouchSynth, ASwipeWithNoDirectionPlaysNothing) {
    TouchScreen t;
    KeyTouchSynth synth;
    synth.Swipe(SwipeDirection::None);
    EXPECT_FALSE(synth.Busy());
    synth.Step(t);
    EXPECT_EQ(Observe(t).count, 0);
}

TEST(KeyTouchSynth, HeldSpaceIsAStillTouchUntilReleasedAndQueuedKeysPlayAfterIt) {
    TouchScreen t;
    KeyTouchSynth synth;
    synth.HoldBegin();
    // Must not disturb the held touch: the frames below stay Stationary until HoldEnd.
    synth.Swipe(SwipeDirection::Left);  // pressed during the hold: waits
    std::vector<Frame> frames;
    for (int i = 0; i < 5; ++i) {
        synth.Step(t);
        frames.push_back(Observe(t));
    }
    EXPECT_EQ(frames[0].phase, TouchPhase::Began);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(frames[i].phase, TouchPhase::Stationary) << "frame " << i;
    synth.HoldEnd();
    synth.Step(t);
    EXPECT_EQ(Observe(t).phase, TouchPhase::Ended);
    // The lift takes a step of its own, so the waiting swipe begins one step later and the two
    // touches never share a frame.
    synth.Step(t);
    Frame next = Observe(t);
    EXPECT_EQ(next.phase, TouchPhase::Began) << "the queued swipe starts after the hold ended";
}

// The windowed driver runs the next frame at once while ChangesNextStep() is true and waits for the
// display otherwise, so it must hold frame by frame: false too early stalls a key's swipe by a frame,
// true while nothing moves (Space held) spins the loop.
TEST(KeyTouchSynth, ChangesNextStepIsTrueExactlyWhenTheNextFrameMovesTheTouch) {
    engine::ScopedScreenSize size(1080, 1920);
    TouchScreen t;
    KeyTouchSynth synth;
    EXPECT_FALSE(synth.ChangesNextStep());
    synth.Swipe(SwipeDirection::Up);
    synth.HoldBegin();   // queued behind the swipe, then held for a few frames
    for (int i = 0; i < 12; ++i) {
        if (i == 8) synth.HoldEnd();
        // Has to be read before Step, which plays the very change being promised. At frame 8 the
        // release has just been asked for, so the answer must already take it into account.
        const bool promised = synth.ChangesNextStep();
        synth.Step(t);
        const Frame f = Observe(t);
        // Began, Moved and Ended count as a change; a still touch and an empty frame do not.
        const bool changed = f.count == 1 && f.phase != TouchPhase::Stationary;
        EXPECT_EQ(promised, changed) << "frame " << i;
    }
}
