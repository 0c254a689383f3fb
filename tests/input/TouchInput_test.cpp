#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/TouchScreen.h"
#include "engine/app/Screen.h"
#include "engine/scene/World.h"
#include "input/TouchInput.h"

using earshot::SwipeDirection;
using earshot::TouchInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {
// Frame times and the tap duration are powers of two, so sums of frame times are exact.
constexpr double kFrame = 1.0 / 16;
constexpr float kTap = 0.25f;

// Builds the touch list each frame, as the platform's input step does.
struct TouchFrames : engine::System {
    engine::TouchScreen& touches;
    explicit TouchFrames(engine::TouchScreen& t) : touches(t) {}
    void Input(engine::World&) override { touches.BeginFrame(); }
};

struct Gesture {
    std::string kind;   // "swipe", "tap", "hold"
    SwipeDirection direction = SwipeDirection::None;
    float hold = 0;
    bool operator==(const Gesture&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Gesture& g) {
    return os << g.kind << " dir=" << static_cast<int>(g.direction) << " hold=" << g.hold;
}

class TouchInputTest : public ::testing::Test {
protected:
    void Make(int width, int height) {
        screen.emplace(width, height);
        world.AddSystem(frames);
        auto& object = world.CreateObject("App");
        input = &object.AddComponent<TouchInput>(kTap);
        input->OnSwipe().Add([this](SwipeDirection d) {
            gestures.push_back({"swipe", d, 0});
            directionDuringEvent = input->SwipeDirection();
        });
        input->OnTap().Add([this] { gestures.push_back({"tap"}); });
        input->OnHold().Add([this](float h) { gestures.push_back({"hold", SwipeDirection::None, h}); });
    }
    void Frame(std::optional<Touch> touch) {
        std::vector<Touch> list;
        if (touch) list.push_back(*touch);
        touches.Inject(std::move(list));
        world.RunFrame(kFrame);
    }
    void At(TouchPhase phase, Vec2 p) { Frame(Touch{{engine::TouchSource::Test, 1}, phase, p, {}}); }
    void NoTouch() { Frame(std::nullopt); }

    // Down at start, `still` stationary frames, then lifted at end.
    void Press(Vec2 start, Vec2 end, int still = 1) {
        At(TouchPhase::Began, start);
        for (int i = 0; i < still; ++i) At(TouchPhase::Stationary, start);
        At(TouchPhase::Ended, end);
    }

    std::optional<engine::ScopedScreenSize> screen;
    engine::TouchScreen touches;
    TouchFrames frames{touches};
    engine::World world;
    TouchInput* input = nullptr;
    std::vector<Gesture> gestures;
    SwipeDirection directionDuringEvent = SwipeDirection::None;
};

struct ThresholdCase {
    const char* name;
    int width, height;
    Vec2 move;
    Gesture expected;
};

class SwipeThreshold : public TouchInputTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SwipeThreshold, GestureAtLift) {
    const auto& c = GetParam();
    Make(c.width, c.height);
    const Vec2 start{500, 500};
    Press(start, start + c.move);
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], c.expected);
}

// Both axes are measured against the screen height: 192 px on a 1080 x 1920 portrait screen,
// 108 px on a 1920 x 1080 landscape one.
INSTANTIATE_TEST_SUITE_P(
    Screens, SwipeThreshold,
    ::testing::Values(ThresholdCase{"Portrait191Right", 1080, 1920, {191, 0}, {"tap"}},
                      ThresholdCase{"Portrait192Right", 1080, 1920, {192, 0}, {"swipe", SwipeDirection::Right}},
                      ThresholdCase{"Portrait192Down", 1080, 1920, {0, -192}, {"swipe", SwipeDirection::Down}},
                      ThresholdCase{"PortraitEqualAxesGoHorizontal", 1080, 1920, {200, 200}, {"swipe", SwipeDirection::Right}},
                      ThresholdCase{"PortraitMoreUpThanRight", 1080, 1920, {199, 200}, {"swipe", SwipeDirection::Up}},
                      ThresholdCase{"Landscape107Left", 1920, 1080, {-107, 0}, {"tap"}},
                      ThresholdCase{"Landscape108Left", 1920, 1080, {-108, 0}, {"swipe", SwipeDirection::Left}},
                      ThresholdCase{"Landscape108Up", 1920, 1080, {0, 108}, {"swipe", SwipeDirection::Up}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchInputTest, SwipeThatComesBackToItsStartIsStillASwipeLeft) {
    Make(1080, 1920);
    At(TouchPhase::Began, {400, 400});
    At(TouchPhase::Moved, {400, 700});
    EXPECT_EQ(input->SwipeDirection(), SwipeDirection::Up);
    At(TouchPhase::Moved, {400, 400});
    At(TouchPhase::Ended, {400, 400});
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], (Gesture{"swipe", SwipeDirection::Left}));
    // In the frame the swipe is reported the direction is cleared after the event.
    EXPECT_EQ(directionDuringEvent, SwipeDirection::Left);
    EXPECT_EQ(input->SwipeDirection(), SwipeDirection::None);
}

TEST_F(TouchInputTest, TapLastsAtMostTapDurationCountingOnlyTheFramesBetween) {
    Make(1080, 1920);
    // 4 frames between down and up: 4/16 = 0.25 = tapDuration, still a tap.
    Press({300, 300}, {300, 300}, 4);
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].kind, "tap");
    EXPECT_FLOAT_EQ(input->HoldDuration(), 0);

    // 5 frames between: 0.3125 > 0.25, a hold. Hold time grows only in frames that begin after the
    // touch has outlasted the tap: here the lift frame alone, 1/16.
    gestures.clear();
    Press({300, 300}, {300, 300}, 5);
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], (Gesture{"hold", SwipeDirection::None, 0.0625f}));
}

TEST_F(TouchInputTest, HoldReportsAccumulatedTimeAndKeepsItUntilTheNextTouch) {
    Make(1080, 1920);
    At(TouchPhase::Began, {300, 300});
    std::vector<float> polled;
    for (int i = 0; i < 8; ++i) {
        At(TouchPhase::Stationary, {300, 300});
        polled.push_back(input->HoldDuration());
    }
    // Frames 1 to 5 come before the touch outlasts 0.25 s; from frame 6 each adds 1/16.
    EXPECT_EQ(polled, (std::vector<float>{0, 0, 0, 0, 0, 0.0625f, 0.125f, 0.1875f}));
    At(TouchPhase::Ended, {300, 300});
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], (Gesture{"hold", SwipeDirection::None, 0.25f}));

    NoTouch();
    NoTouch();
    EXPECT_FALSE(input->Touching());
    EXPECT_FLOAT_EQ(input->HoldDuration(), 0.25f);
    At(TouchPhase::Began, {10, 10});
    EXPECT_TRUE(input->Touching());
    EXPECT_FLOAT_EQ(input->HoldDuration(), 0);
}

TEST_F(TouchInputTest, LongPressThatMovesPastTheThresholdEndsAsSwipeAndDropsHoldTime) {
    Make(1080, 1920);
    At(TouchPhase::Began, {300, 300});
    for (int i = 0; i < 8; ++i) At(TouchPhase::Stationary, {300, 300});
    ASSERT_GT(input->HoldDuration(), 0);
    At(TouchPhase::Moved, {300, 100});
    EXPECT_FLOAT_EQ(input->HoldDuration(), 0);
    // Back within the threshold: the touch stays a swipe and gathers no more hold time.
    At(TouchPhase::Moved, {300, 290});
    EXPECT_FLOAT_EQ(input->HoldDuration(), 0);
    At(TouchPhase::Ended, {300, 290});
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], (Gesture{"swipe", SwipeDirection::Down}));
}

TEST_F(TouchInputTest, CancelledTouchReportsNothing) {
    Make(1080, 1920);
    At(TouchPhase::Began, {300, 300});
    At(TouchPhase::Moved, {300, 900});
    At(TouchPhase::Canceled, {300, 900});
    NoTouch();
    At(TouchPhase::Began, {300, 300});
    At(TouchPhase::Canceled, {300, 300});
    NoTouch();
    EXPECT_TRUE(gestures.empty());
}

TEST_F(TouchInputTest, ScaledDeltaUsesWidthForXAndHeightForY) {
    Make(1000, 2000);
    At(TouchPhase::Began, {100, 100});
    At(TouchPhase::Moved, {350, 600});
    EXPECT_FLOAT_EQ(input->SwipeDeltaScaled().x, 0.25f);
    EXPECT_FLOAT_EQ(input->SwipeDeltaScaled().y, 0.25f);
    NoTouch();
    EXPECT_EQ(input->SwipeDeltaScaled(), Vec2(0, 0));
    EXPECT_EQ(input->SwipeDirection(), SwipeDirection::None);
}

TEST_F(TouchInputTest, WhileDisabledNothingIsSeenAndAMissedBeginMeasuresFromTheOldStart) {
    Make(1080, 1920);
    Press({100, 100}, {100, 100});
    gestures.clear();
    input->SetEnabled(false);
    At(TouchPhase::Began, {800, 800});
    At(TouchPhase::Ended, {800, 800});
    EXPECT_TRUE(gestures.empty());
    At(TouchPhase::Began, {800, 800});
    input->SetEnabled(true);
    // The begin frame was not seen: the displacement is taken from the previous touch's start.
    At(TouchPhase::Ended, {800, 800});
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], (Gesture{"swipe", SwipeDirection::Right}));
}

} // namespace
