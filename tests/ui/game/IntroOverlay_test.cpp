// The intro: its timing, the face it shows, and when the spoken part may be skipped.
#include "ui/game/IntroOverlay.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "support/StoryWorld.h"

namespace {

using earshot::IntroOverlay;
using testing_support::StoryWorld;

TEST(IntroOverlayTiming, TheFaceIsShownLongerForLongerNames) {
    struct Case {
        const char* name;
        float seconds;
    };
    const Case cases[] = {
        {"", 2.0f},
        {"Fifteen letters", 2.0f},                  // 15 characters: the floor of 1 holds
        {"A name of exactly thirty chars", 2.49f},  // (30 / 5 * 0.33 + 3) / 2
        {"\xF0\x9F\x8E\xA9 Caf\xC3\xA9", 2.0f},     // a hat emoji counts twice, the e-acute once
    };
    // For 15 characters, 15 / 5 * 0.33 = 0.99 is raised to the floor of 1, giving (1 + 3) / 2 = 2
    // s. Thirty characters give 1.98, which is above the floor, so the time grows to 2.49 s.
    for (const auto& c : cases) EXPECT_NEAR(IntroOverlay::FaceTime(c.name), c.seconds, 1e-4f) << c.name;
    // The text is counted in UTF-16 units, not bytes: 2 for the emoji, 1 for the space and 4 for
    // the word make 7, where UTF-8 takes 10 bytes.
    EXPECT_EQ(IntroOverlay::Utf16Length("\xF0\x9F\x8E\xA9 Caf\xC3\xA9"), 7);
}

TEST(IntroOverlayTiming, WithoutVoiceLinesTheIntroLastsItsFixedStepsAndTheFaceTime) {
    StoryWorld w(StoryWorld::SimpleLevel());   // "Test Level": a face time of 2 s
    ASSERT_TRUE(w.RunUntil([&] { return w.Intro().IntroFinished(); }, 20));
    // The first overlay in the trace is the intro, and the times below are measured from it on the
    // game clock.
    const double start = StoryWorld::Lines("overlay").front()["game"];
    const double swoosh = StoryWorld::Lines("sfx").front()["game"];
    const auto finished = StoryWorld::Lines("intro_finished");
    ASSERT_EQ(finished.size(), 1u);
    const double end = finished.front()["game"];
    EXPECT_NEAR(swoosh - start, 0.25, 0.05);
    // The steps add up to 5.15 s, one of the 2.0 s parts being the face time.
    EXPECT_NEAR(end - start, 0.25 + 0.4 + 0.5 + 2.0 + 2.0, 0.1);
    bool start01 = false;
    for (auto& line : StoryWorld::Lines("sfx")) {
        if (line["name"] == "Start 01") {
            start01 = true;
            EXPECT_NEAR(line["volume"].get<double>(), 0.2, 1e-6);
            // The closing sound is expected one second before the intro ends, not at its end.
            EXPECT_NEAR(line["game"].get<double>(), end - 1.0, 0.05);
        }
    }
    EXPECT_TRUE(start01) << "a story level closes its intro with \"Start 01\"";
    // Play may have begun already in the frame the intro finished, or it may follow shortly after.
    EXPECT_TRUE(w.Game()->InGameplay() || w.UntilPlaying(1));
}

// The overlay's one button; hidden objects are not found by name, so the overlay is walked.
engine::Button& SkipButton(StoryWorld& w) {
    return *w.Intro().Object().GetComponentsInChildren<engine::Button>(true).front();
}

TEST(IntroOverlaySkip, AFirstTryNeverOffersTheSkip) {
    auto level = StoryWorld::SimpleLevel();
    level.IntroVoiceLines = {"Level 04 Intro"};
    StoryWorld w(level);
    auto& skip = SkipButton(w);
    bool everShown = false;
    ASSERT_TRUE(w.RunUntil([&] {
        // The button is looked at each time the condition is checked, so one that appeared for a
        // moment and went again would still be caught.
        everShown = everShown || skip.Object().ActiveSelf();
        return w.Intro().IntroFinished();
    }, 30));
    EXPECT_FALSE(everShown);
}

TEST(IntroOverlaySkip, ARetryOffersTheSkipWhichSilencesTheLineAndMovesOn) {
    auto level = StoryWorld::SimpleLevel();
    level.IntroVoiceLines = {"Level 04 Intro"};
    StoryWorld w(level);
    w.Prefs().SetLevelsTriedProgress(4);   // tried before (the controller raises it when play begins)
    auto& skip = SkipButton(w);
    ASSERT_TRUE(w.RunUntil([&] { return skip.Object().ActiveSelf(); }, 5));
    // Gives the spoken line time to begin. The check after it matters because silence after the
    // click would prove nothing if no line had been running.
    w.Frames(8);
    ASSERT_TRUE(w.Commentator().IsSpeaking());
    const double pressed = w.world.Time().GameTime();
    ASSERT_TRUE(skip.Click());
    // No frame has run since the click, so the click itself has to stop the line.
    EXPECT_FALSE(w.Commentator().IsSpeaking()) << "the line stops at once";
    w.Frames(2);
    EXPECT_FALSE(skip.Object().ActiveSelf());
    ASSERT_TRUE(w.RunUntil([&] { return w.Intro().IntroFinished(); }, 5));
    // The skip cuts the spoken part only. The closing steps still run and take 2 s from the click.
    EXPECT_NEAR(w.world.Time().GameTime() - pressed, 2.0, 0.1) << "face out, then letterbox and name out";
}

} // namespace
