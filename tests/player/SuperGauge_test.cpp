// The super gauge: charging, use, durations and the countdown.
#include <gtest/gtest.h>

#include "support/CombatWorld.h"

using earshot::PerformanceAction;
using earshot::SuperGauge;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

namespace {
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
    EXPECT_EQ(steps, (std::vector<float>{5, 5, 7.5f, 10, 12.5f, 15, 15, 15, 15}));
    EXPECT_TRUE(w.Gauge().Ready());
    GoodHits(w, 7);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 200) << "16 in a row fill it";
}

TEST(SuperGauge, AMissResetsTheBonusButKeepsTheCharge) {
    CombatWorld w;
    GoodHits(w, 5);
    const float charged = w.Gauge().Progress();
    w.Performance().RecordAction(PerformanceAction::MissedHit);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), charged);
    GoodHits(w, 1);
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
        const float expected = (s.baseDuration + (s.maxDuration - s.baseDuration) * c.t) * c.factor;
        EXPECT_FLOAT_EQ(w.Gauge().Duration(), expected);
        EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), expected);
    }
}

TEST(SuperGauge, UseBelowTheThresholdIsIgnoredAndProgressIsClamped) {
    CombatWorld w;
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
    w.Gauge().Use();
    GoodHits(w, 5);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 100) << "hits are ignored while in use";
    EXPECT_EQ(w.Gauge().Chain(), 0);
    w.Seconds(w.Gauge().Duration() + 0.1);
    EXPECT_FALSE(w.Gauge().InUse());
    EXPECT_FALSE(w.Gauge().Ready());
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 0);
    EXPECT_FLOAT_EQ(w.Gauge().DurationLeft(), 0);
}

TEST(SuperGauge, TheCountdownStandsStillWhilePausedOrSwitchedOff) {
    CombatWorld w;
    w.Gauge().SetProgress(100);
    w.Gauge().Use();
    w.Seconds(1);
    const float left = w.Gauge().DurationLeft();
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
