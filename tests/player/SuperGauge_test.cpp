// The super gauge: charging, use, durations and the countdown.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/CombatWorld.h"

using earshot::PerformanceAction;
using earshot::SuperGauge;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

namespace {
// Charges the gauge through recorded hits or directly with SetProgress, then uses it and watches
// its countdown. GoodHits goes through the performance tracker, so the gauge receives hits as it
// does in play, with a bonus that grows along the chain. Use needs a charge of at least 100 and
// fixes the duration from the charge at that moment; when the time is up the gauge is empty.
// Sounds are checked through the trace, which keeps growing within a test, so later counts include
// earlier sounds.
void GoodHits(CombatWorld& w, int n) {
    for (int i = 0; i < n; ++i) w.Performance().RecordAction(PerformanceAction::GoodHit);
}
} // namespace

TEST(SuperGauge, AChainChargesFasterAndNineGoodHitsMakeItUsable) {
    CombatWorld w;
    std::vector<float> steps;
    float last = w.Gauge().Progress();
    for (int i = 0; i < 9; ++i) {
        GoodHits(w, 1);
        steps.push_back(w.Gauge().Progress() - last);
        last = w.Gauge().Progress();
        if (i == 7) {
            EXPECT_FLOAT_EQ(w.Gauge().Progress(), 85);
            EXPECT_FALSE(w.Gauge().Ready());
        }
    }
    // The running total is 5, 10, 17.5, 27.5, 40, 55, 70, 85 and 100. These are multiples of 2.5,
    // which floats hold exactly, so the plain comparison of vectors works.
    EXPECT_EQ(steps, (std::vector<float>{5, 5, 7.5f, 10, 12.5f, 15, 15, 15, 15}));
    EXPECT_TRUE(w.Gauge().Ready());
    w.Frames(1);
    GoodHits(w, 7);
    w.Frames(1);
    EXPECT_EQ(CombatWorld::SfxPlayed("Super Charged").size(), 1u) << "announced once";
    // Seven more hits at 15 would make 205, and the gauge stops at 200. After fifteen hits it
    // stood at 190.
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 200) << "16 in a row fill it";
}

TEST(SuperGauge, AMissResetsTheBonusButKeepsTheCharge) {
    CombatWorld w;
    GoodHits(w, 5);
    const float charged = w.Gauge().Progress();
    w.Performance().RecordAction(PerformanceAction::MissedHit);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), charged);
    GoodHits(w, 1);
    // Five hits gave 40. The next would have added 15 with the chain intact, but after the miss it
    // adds the first step of 5 and gives 45.
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), charged + 5);
}

TEST(SuperGauge, TheGrantedTimeGrowsWithTheChargeAndTheHourglassHatStretchesIt) {
    struct Case {
        float progress;
        int hat;
        float t;        // 0 base, 1 max
        float factor;
    };
    for (const auto& c : {Case{100, 0, 0, 1}, Case{200, 0, 1, 1}, Case{150, 0, 0.5f, 1}, Case{100, 1000, 0, 1.5f}}) {
        CombatWorld w({.hatId = c.hat});
        const auto& s = w.Gauge().GetSettings();
        w.Gauge().SetProgress(c.progress);
        w.Gauge().Use();
        ASSERT_TRUE(w.Gauge().InUse());
        // The time runs in a straight line from the base at 100 to the maximum at 200, so 150
        // lands halfway. The hat's factor is applied to the whole result, not just to the part
        // above the base.
        const float expected = (s.baseDuration + (s.maxDuration - s.baseDuration) * c.t) * c.factor;
        EXPECT_FLOAT_EQ(w.Gauge().Duration(), expected);
        // No frame has run since Use, so nothing has been counted down yet.
        EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), expected);
    }
}

TEST(SuperGauge, UseBelowTheThresholdIsIgnoredAndProgressIsClamped) {
    CombatWorld w;
    // This is just below the usable 100, and Use then leaves the gauge idle.
    w.Gauge().SetProgress(99.5f);
    w.Gauge().Use();
    EXPECT_FALSE(w.Gauge().InUse());
    w.Gauge().SetProgress(250);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), w.Gauge().MaxProgress());
    w.Gauge().SetProgress(-5);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 0);
}

TEST(SuperGauge, InUseItIgnoresHitsAndWhenTheTimeIsUpItIsEmptyAndAnnouncesAgainNextTime) {
    CombatWorld w;
    w.Gauge().SetProgress(100);
    w.Frames(1);
    ASSERT_EQ(CombatWorld::SfxPlayed("Super Charged").size(), 1u);
    w.Gauge().Use();
    GoodHits(w, 5);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 100) << "hits are ignored while in use";
    // The ignored hits do not build a chain either, so they cannot raise the bonus for the next
    // charge.
    EXPECT_EQ(w.Gauge().Chain(), 0);
    w.Seconds(w.Gauge().Duration() + 0.1);
    EXPECT_FALSE(w.Gauge().InUse());
    EXPECT_FALSE(w.Gauge().Ready());
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 0);
    EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), 0);
    w.Gauge().SetProgress(100);
    w.Frames(1);
    EXPECT_EQ(CombatWorld::SfxPlayed("Super Charged").size(), 2u) << "a new charge announces again";
}

TEST(SuperGauge, TicksComeEveryPointFourSecondsAndFasterInTheLastQuarterOfTheBaseTime) {
    CombatWorld w;
    w.Gauge().SetProgress(100);
    w.Gauge().Use();
    const double start = w.Now();
    const float base = w.Gauge().GetSettings().baseDuration;
    // The extra second gives a late tick the chance to show up in the trace, where the last check
    // would catch it.
    w.Seconds(w.Gauge().Duration() + 1);
    std::vector<double> ticks = CombatWorld::SfxPlayed("Super Tick 01");
    const auto tocks = CombatWorld::SfxPlayed("Super Tick 02");
    ticks.insert(ticks.end(), tocks.begin(), tocks.end());
    // The two tick sounds are traced under different names, so their times are merged and sorted
    // before the gaps are measured.
    std::sort(ticks.begin(), ticks.end());
    ASSERT_GT(ticks.size(), 4u);
    EXPECT_NEAR(ticks[0], start, 1e-9) << "the first tick comes with the use";
    for (size_t i = 1; i < ticks.size(); ++i) {
        // The gap after a tick depends on the time left at that tick, not at the following one. At
        // a charge of 100 the duration equals the base time, so the faster gaps begin when a
        // quarter of it remains.
        const double left = w.Gauge().Duration() - (ticks[i - 1] - start);
        const double expected = left < base * 0.25 ? 0.25 : 0.4;
        // 0.4 s is 25.6 frames and a tick can only fall on a frame, hence the tolerance of two
        // frames.
        EXPECT_NEAR(ticks[i] - ticks[i - 1], expected, 2 * testing_support::kStep) << "tick " << i;
    }
    EXPECT_LE(ticks.back() - start, w.Gauge().Duration() + 2 * testing_support::kStep) << "no tick after the time is up";
}

TEST(SuperGauge, TheCountdownStandsStillWhilePausedOrSwitchedOff) {
    CombatWorld w;
    w.Gauge().SetProgress(100);
    w.Gauge().Use();
    w.Seconds(1);
    const float left = w.Gauge().DurationLeft();
    // Scale 0 stops game time for the whole world, whereas SetEnabled below stops the gauge alone
    // while the clock runs on. The time left must hold through both.
    w.world.Time().SetTimeScale(0);
    w.Seconds(2);
    EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), left);
    w.world.Time().SetTimeScale(1);
    w.Gauge().SetEnabled(false);
    w.Seconds(2);
    EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), left);
    GoodHits(w, 3);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 100) << "a switched-off gauge does not charge";
}
