// The HUD: the score's digits and roll, the gauge's label and hint, and the spoken read-outs.
#include "ui/game/GameplayOverlay.h"

#include <gtest/gtest.h>

#include "engine/input/InputRouter.h"
#include "engine/ui/Label.h"
#include "player/Performance.h"
#include "player/Score.h"
#include "player/SuperGauge.h"
#include "support/StoryWorld.h"
#include "ui/game/SuperGaugeProgress.h"

namespace {

using earshot::GameplayOverlay;
using earshot::SuperGaugeProgress;
using testing_support::StoryWorld;

// Eight is a minimum width: shorter numbers get leading zeros and longer ones keep every digit, so
// 123456789 stays nine digits long.
TEST(HudScore, PointsArePaddedToEightDigits) {
    EXPECT_EQ(GameplayOverlay::PadScore(0), "00000000");
    EXPECT_EQ(GameplayOverlay::PadScore(1234), "00001234");
    EXPECT_EQ(GameplayOverlay::PadScore(123456789), "123456789") << "a longer number is not cut";
}

// RolledScore takes the target, the start and the seconds left of a half-second roll. The share of
// the way still to go is the time left over 0.5, to the fifth power: 0.4 / 0.5 = 0.8, 0.8^5 =
// 0.32768, and 600 - 500 * 0.32768 = 436.16, shown as 436.
TEST(HudScore, TheRollJumpsMostOfTheWayAndSettlesOverHalfASecond) {
    // 100 to 600: after 0.1 s (0.4 s left) the display shows Lerp(600, 100, 0.8^5).
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.4f), 436);
    // With the whole half second left the share is 1, so the roll begins at the old score without
    // a jump.
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.5f), 100);
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.0f), 600);
    // A frame may end after the roll does. Unclamped, -0.2 / 0.5 to the fifth power is about
    // -0.01, and the display would overshoot to 605.
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, -0.2f), 600);
}

TEST(HudGauge, TheTimeLeftHasOneDecimalAndTheChargeStopsAtTheThreshold) {
    EXPECT_EQ(SuperGaugeProgress::SecondsText(3.27f), "3.3s");
    EXPECT_EQ(SuperGaugeProgress::SecondsNumber(3.27f), "3.3");
    // Plain one-decimal formatting would give "-0.0" here, so the negative rest has to be held at
    // zero.
    EXPECT_EQ(SuperGaugeProgress::SecondsNumber(-0.01f), "0.0") << "a countdown just past its end";
    // Points are cut down, not rounded: 85.9 shows 85, so the display does not claim a point
    // before it is reached. Both ends are clamped, to 0 and to 100.
    for (auto [progress, shown] : {std::pair{0.0f, 0}, {85.9f, 85}, {100.0f, 100}, {100.7f, 100}, {112.0f, 100},
                                   {200.0f, 100}, {-3.0f, 0}}) {
        EXPECT_EQ(SuperGaugeProgress::ShownPoints(progress), shown) << progress;
    }
}

// Finds a HUD label by the name of its own object or of that object's direct parent, and returns
// the first match. The overlay is dereferenced at once, so call this only when the HUD exists, as
// after UntilPlaying. A wrong name throws, which fails the test with the name in the message.
engine::Label& LabelNamed(StoryWorld& w, const std::string& objectName) {
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    for (auto* l : hud->Object().GetComponentsInChildren<engine::Label>(true)) {
        if (l->Object().Name() == objectName || (l->Object().Parent() && l->Object().Parent()->Name() == objectName)) return *l;
    }
    throw std::runtime_error("no label " + objectName);
}

TEST(HudGauge, AChargeAboveTheThresholdShowsFullAndTheHint) {
    auto level = StoryWorld::SimpleLevel();
    level.EnableSuperSpell = true;
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    w.Player().SuperGauge().SetProgress(112.0f);
    EXPECT_EQ(hud->SuperGaugeReadout(), "Super Gauge: 100 / 100") << "read from the gauge, before the label's update";
    w.Frames(2);
    EXPECT_EQ(LabelNamed(w, "Progress").Text(), "100 / 100");
    auto* hint = hud->Object().FindChild("Hold Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(hud->Object().FindChild("Score")->ActiveSelf()) << "a story level keeps no score";
    EXPECT_EQ(hud->SuperGaugeReadout(), "Super Gauge: 100 / 100");

    // Using the charge switches both read-outs from points to the countdown.
    w.Player().SuperGauge().Use();
    w.Frames(2);
    const std::string running = hud->SuperGaugeReadout();
    // The expected number comes from the live gauge, with no frame run since the read-out was
    // taken, so the test does not depend on how long the super spell lasts.
    const std::string seconds = SuperGaugeProgress::SecondsNumber(w.Player().SuperGauge().DurationLeft());
    EXPECT_EQ(running, "Super Gauge: " + seconds + " seconds left");
    EXPECT_EQ(LabelNamed(w, "Progress").Text(), seconds + "s") << "the screen keeps its short form";
}

TEST(HudReadouts, AStoryLevelsScoreKeySaysTheHitsAndMistakesThePerformanceStarIsJudgedOn) {
    auto level = StoryWorld::SimpleLevel();
    level.BadPerformanceThreshold = 1.0f;   // one bad hit, or two missed
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    auto& performance = w.Game()->Performance();
    EXPECT_EQ(hud->ScoreReadout(), "Good hits: 0, mistakes: 0. The performance star is still yours");
    performance.RecordAction(earshot::PerformanceAction::GoodHit);
    performance.RecordAction(earshot::PerformanceAction::MissedHit);
    performance.RecordAction(earshot::PerformanceAction::MissedHit);
    // Two missed hits reach the threshold of 1.0 exactly and the star is kept; only going past it
    // loses the star, as the bad hit below does.
    EXPECT_EQ(hud->ScoreReadout(), "Good hits: 1, mistakes: 2. The performance star is still yours") << "at the limit";
    performance.RecordAction(earshot::PerformanceAction::BadHit);
    EXPECT_EQ(hud->ScoreReadout(), "Good hits: 1, mistakes: 3. The performance star is lost");
    EXPECT_EQ(hud->SuperGaugeReadout(), "No super spell in this level");
}

// The whole text is compared, so a sentence about the performance star after the counts would fail
// here.
TEST(HudReadouts, ATutorialsScoreKeySaysTheHitsAlone) {
    auto level = StoryWorld::SimpleLevel(1);
    level.Unlock = "Lightning and Earth";
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    w.Game()->Performance().RecordAction(earshot::PerformanceAction::BadHit);
    EXPECT_EQ(hud->ScoreReadout(), "Good hits: 0, mistakes: 1") << "a tutorial gives no stars";
}

TEST(HudReadouts, TheKeysOneTwoThreeSpeakLivesScoreAndGauge) {
    auto level = StoryWorld::SimpleLevel();
    level.PlayerLives = 4;
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    w.Frames(2);
    auto& keys = w.platform.Input();
    // The expected texts are only beginnings: rfind(expected, 0) returns 0 when the spoken text
    // starts with them, so the mistakes after "Good hits: 0" may follow freely.
    for (auto [key, expected] : {std::pair{engine::Key::Digit1, "Lives: 4"}, {engine::Key::Digit2, "Good hits: 0"},
                                 {engine::Key::Digit3, "No super spell in this level"}}) {
        keys.Handle(engine::KeyEvent{key, true, false, false}, w.world.Time().RealTime());
        // The key is released before the next one is pressed, so that no key stays held from one
        // round to the next.
        keys.Handle(engine::KeyEvent{key, false, false, false}, w.world.Time().RealTime());
        w.Frames(1);
        EXPECT_EQ(w.Voice().LastText().rfind(expected, 0), 0u) << w.Voice().LastText();
    }
    w.Game()->PauseGame();
    // Pausing may itself speak, so only what is said from this count on is checked, and each of
    // those texts may be anything but the lives.
    const size_t said = w.Voice().Texts().size();
    keys.Handle(engine::KeyEvent{engine::Key::Digit1, true, false, false}, w.world.Time().RealTime());
    w.Frames(1);
    for (size_t i = said; i < w.Voice().Texts().size(); ++i)
        EXPECT_NE(w.Voice().Texts()[i].rfind("Lives:", 0), 0u) << "the HUD's keys rest while it is hidden";
}

TEST(HudScore, AnEndlessRunRollsTheScoreInRealTime) {
    auto level = earshot::Level::GenerateEndlessLevel();
    level.IntroVoiceLines = {""};
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    auto& score = LabelNamed(w, "Score");
    w.Frames(2);
    EXPECT_EQ(score.Text(), "Score 00000000");
    w.Game()->Score().AddPoints(100);   // 200 points at combo 0 with no hat bonus
    // The target is read back from the score, so the checks below hold whatever multiplier was
    // applied.
    const int target = w.Game()->Score().Points();
    w.world.Time().SetTimeScale(0);     // the roll follows real time
    w.Frames(1);
    // The first six characters are "Score "; stoi reads the padded digits after them as a decimal
    // number. One frame into the roll it must lie strictly between 0 and the target.
    const int first = std::stoi(score.Text().substr(6));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, target);
    w.Seconds(0.5);
    EXPECT_EQ(score.Text(), "Score " + GameplayOverlay::PadScore(target));
}

} // namespace
