// The HUD: the score's digits and roll, the gauge's label and hint, and the spoken read-outs.
#include "ui/game/GameplayOverlay.h"

#include <gtest/gtest.h>

#include "engine/input/InputRouter.h"
#include "engine/ui/Label.h"
#include "player/Score.h"
#include "player/SuperGauge.h"
#include "support/StoryWorld.h"
#include "ui/game/SuperGaugeProgress.h"

namespace {

using earshot::GameplayOverlay;
using earshot::SuperGaugeProgress;
using testing_support::StoryWorld;

TEST(HudScore, PointsArePaddedToEightDigits) {
    EXPECT_EQ(GameplayOverlay::PadScore(0), "00000000");
    EXPECT_EQ(GameplayOverlay::PadScore(1234), "00001234");
    EXPECT_EQ(GameplayOverlay::PadScore(123456789), "123456789") << "a longer number is not cut";
}

// The arguments are the target, the old score and the seconds left of the roll. With 0.4 s left
// the old score still weighs 0.8^5 = 0.32768, so 600 - 500 * 0.32768 = 436.16 is cut to 436.
TEST(HudScore, TheRollJumpsMostOfTheWayAndSettlesOverHalfASecond) {
    // 100 to 600: after 0.1 s (0.4 s left) the display shows Lerp(600, 100, 0.8^5).
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.4f), 436);
    // With the full 0.5 s left the weight is 1 and the old score still shows.
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.5f), 100);
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, 0.0f), 600);
    // A roll that has run past its end reads as finished, not as a number beyond the target.
    EXPECT_EQ(GameplayOverlay::RolledScore(600, 100, -0.2f), 600);
}

TEST(HudGauge, TheGaugeIsReadWithEverySSpeltOut) {
    EXPECT_EQ(SuperGaugeProgress::SecondsText(3.27f), "3.3s");
    // Only the unit is spelt out, and a text without an "s" comes back unchanged.
    EXPECT_EQ(GameplayOverlay::SpokenGaugeText("3.3s"), "3.3seconds");
    EXPECT_EQ(GameplayOverlay::SpokenGaugeText("100 / 100"), "100 / 100");
}

// Finds a label by the name of its own object or of its parent, hidden ones included, and returns
// the first match. The HUD must already exist, so call this after UntilPlaying. A missing label
// throws, which fails the test with the name that was looked for.
engine::Label& LabelNamed(StoryWorld& w, const std::string& objectName) {
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    for (auto* l : hud->Object().GetComponentsInChildren<engine::Label>(true)) {
        if (l->Object().Name() == objectName || (l->Object().Parent() && l->Object().Parent()->Name() == objectName)) return *l;
    }
    throw std::runtime_error("no label " + objectName);
}

TEST(HudGauge, AChargeAboveTheThresholdShowsWholePointsAndTheHint) {
    auto level = StoryWorld::SimpleLevel();
    level.EnableSuperSpell = true;
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    // The fraction is there to catch rounding: 100.7 must not show as 101.
    w.Player().SuperGauge().SetProgress(100.7f);
    w.Frames(2);
    EXPECT_EQ(LabelNamed(w, "Progress").Text(), "100 / 100");
    auto* hud = w.world.FindObjectOfType<GameplayOverlay>();
    auto* hint = hud->Object().FindChild("Hold Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(hud->Object().FindChild("Score")->ActiveSelf()) << "a story level keeps no score";
    EXPECT_EQ(hud->SuperGaugeReadout(), "Super Gauge: 100 / 100");
}

TEST(HudReadouts, TheKeysOneTwoThreeSpeakLivesScoreAndGauge) {
    auto level = StoryWorld::SimpleLevel();
    level.PlayerLives = 4;
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    w.Frames(2);
    auto& keys = w.platform.Input();
    // rfind with position 0 matches at the start of the text only, so this is a prefix check. That
    // leaves the gauge's value open, which this test does not set.
    for (auto [key, expected] : {std::pair{engine::Key::Digit1, "Lives: 4"}, {engine::Key::Digit2, "Score: 0"},
                                 {engine::Key::Digit3, "Super Gauge: "}}) {
        keys.Handle(engine::KeyEvent{key, true, false, false}, w.world.Time().RealTime());
        keys.Handle(engine::KeyEvent{key, false, false, false}, w.world.Time().RealTime());
        w.Frames(1);
        EXPECT_EQ(w.Voice().LastText().rfind(expected, 0), 0u) << w.Voice().LastText();
    }
    w.Game()->PauseGame();
    // Counted after the pause, so that speech up to this point is left out. Later speech is
    // allowed as long as it does not begin with "Lives:".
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
    // The target is read back from the score, so the checks below do not depend on the point
    // rules.
    const int target = w.Game()->Score().Points();
    w.world.Time().SetTimeScale(0);     // the roll follows real time
    w.Frames(1);
    // "Score " is six characters long, so the rest is the padded number, and stoi drops its
    // leading zeros.
    const int first = std::stoi(score.Text().substr(6));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, target);
    // Together with the frame already run, this covers the whole half-second roll, so the display
    // must have reached the target exactly.
    w.Seconds(0.5);
    EXPECT_EQ(score.Text(), "Score " + GameplayOverlay::PadScore(target));
}

} // namespace
