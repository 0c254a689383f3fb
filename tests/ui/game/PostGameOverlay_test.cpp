// The post-game overlay: the named level, the stars revealed one by one in real time, or a
// tutorial's unlock, the next-level button, and the hand-over to the screen reader.
#include "ui/game/PostGameOverlay.h"

#include <gtest/gtest.h>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/StoryWorld.h"

namespace {

using testing_support::StoryWorld;

// Wins the level's single wave; lifeLost makes it a two-star run.
void Win(StoryWorld& w, bool lifeLost) {
    // The ASSERT macros return from the function they stand in, which is why this helper is void.
    ASSERT_TRUE(w.UntilPlaying());
    // The wave has to have spawned first: killing before any enemy is live would leave the run
    // going.
    ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
    // The damage comes before the kills, because killing the only wave ends the run and settles
    // its stars.
    if (lifeLost) w.Player().TakeDamage(1);
    w.KillAllLive();
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 10));
}

// The real-time stamp of a log line. The tests use only differences between two stamps, so the
// clock's starting point does not matter.
double Real(const nlohmann::json& line) { return line["real"].get<double>(); }

TEST(PostGameOverlayStars, TheStarsAreRevealedOneASecondThenTheScreenIsRead) {
    auto level = StoryWorld::SimpleLevel();
    level.Name = "Two\nLines";
    StoryWorld w(level);
    Win(w, true);
    // Times are measured from the latest overlay line, the moment the post-game screen came up.
    const double shown = Real(StoryWorld::Lines("overlay").back());
    // The reveal runs on real time: a stopped game clock would not hold it back.
    w.world.Time().SetTimeScale(0);
    ASSERT_TRUE(w.RunUntil([] { return !StoryWorld::Lines("read_from_top").empty(); }, 10));
    const auto reveals = StoryWorld::Lines("star_reveal");
    ASSERT_EQ(reveals.size(), 3u);
    // Earned stars are revealed first and missed ones last, whichever they are. Here the lives
    // star is missed, the middle bit of the flags, yet it is the third reveal that is locked.
    const bool won[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        // The reveals fall at 3, 4 and 5 seconds after the overlay, and the reading starts one
        // second after the last, at 6.
        EXPECT_NEAR(Real(reveals[i]) - shown, 3.0 + static_cast<double>(i), 0.05) << i;
        EXPECT_EQ(reveals[i]["won"].get<bool>(), won[i]) << i;
    }
    EXPECT_NEAR(Real(StoryWorld::Lines("read_from_top").front()) - shown, 6.0, 0.05);
    auto sfx = StoryWorld::Values("sfx", "name");
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "Star Unlocked"), 2);
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "Star Locked"), 1);

    w.Seconds(1);   // the reader goes through the screen one element after another
    const auto said = w.Voice().Texts();
    auto saidHas = [&](const std::string& text) {
        return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(saidHas("TwoLines")) << "the name is read without its line break";
    EXPECT_TRUE(saidHas("2 stars earned, the lives star was missed")) << "the missed star is named";
    EXPECT_TRUE(saidHas("Echoes in the Dark")) << "the next-level button names the next level";
}

TEST(PostGameOverlayStars, OneStarIsOneStar) {
    EXPECT_STREQ(earshot::PostGameOverlay::StarWord(1), "star");
    EXPECT_STREQ(earshot::PostGameOverlay::StarWord(3), "stars");
    // Both "\n" and "\r\n" are dropped and nothing is put in their place, so the parts join up.
    EXPECT_EQ(earshot::PostGameOverlay::WithoutLineBreaks("A\nB\r\nC"), "ABC");
}

// In the flags, bit 1 (value 2) is the lives star and bit 2 (value 4) the performance star.
// StarsSpoken gets the earned part ready-made and appends the missed stars: nothing for 7, "star
// was" for one and "stars were" for two.
TEST(PostGameOverlayStars, TheStarsReadNameTheOnesMissed) {
    const earshot::StarResultTexts texts;
    const struct {
        int flags;
        const char* said;
    } cases[] = {
        {7, "3 stars earned"},
        {5, "2 stars earned, the lives star was missed"},
        {3, "2 stars earned, the performance star was missed"},
        {1, "1 star earned, the lives and performance stars were missed"},
    };
    for (const auto& c : cases) {
        // Counts the set bits: 5 is 101 in binary, so 1 + 0 + 1 = 2 stars.
        const int n = (c.flags & 1) + ((c.flags >> 1) & 1) + ((c.flags >> 2) & 1);
        const std::string earned = std::to_string(n) + " " + earshot::PostGameOverlay::StarWord(n) + " earned";
        EXPECT_EQ(earshot::PostGameOverlay::StarsSpoken(earned, c.flags, texts), c.said) << c.flags;
    }
}

TEST(PostGameOverlayUnlock, ATutorialShowsItsUnlockAndIsReadAfterFourSeconds) {
    auto level = StoryWorld::SimpleLevel(1);
    level.Unlock = "Lightning and Earth";
    StoryWorld w(level);
    Win(w, false);
    const double shown = Real(StoryWorld::Lines("overlay").back());
    ASSERT_TRUE(w.RunUntil([] { return !StoryWorld::Lines("read_from_top").empty(); }, 10));
    // A tutorial gives no stars, so the unlock takes the place of the reveals and the reading can
    // start at 4 seconds instead of 6.
    EXPECT_TRUE(StoryWorld::Lines("star_reveal").empty());
    EXPECT_EQ(StoryWorld::Values("unlock_shown", "name"), std::vector<std::string>{"Lightning and Earth"});
    EXPECT_NEAR(Real(StoryWorld::Lines("read_from_top").front()) - shown, 4.0, 0.05);
}

TEST(PostGameOverlayNext, WithoutANextLevelTheButtonCannotBeUsed) {
    // Index 999 stands for a level with no successor.
    StoryWorld w(StoryWorld::SimpleLevel(999));
    Win(w, false);
    engine::Button* next = nullptr;
    for (auto* b : w.world.FindObjectOfType<earshot::PostGameOverlay>()->Object().GetComponentsInChildren<engine::Button>()) {
        if (b->Object().Name() == "Next level") next = b;
    }
    // The button must still be there, only disabled; a missing one fails here and is not taken for
    // an unusable one.
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsInteractable());
}

} // namespace

namespace {

// Once the results have been read to their end, Enter plays what was offered first: the next
// level, or with none, the restart.
TEST(PostGameOverlayNext, AfterTheReadingTheFocusIsOnTheNextLevelOrElseOnRestart) {
    // Level 4 has a next level and 999 has none, so the two cases cover both places the focus can
    // go.
    const std::vector<std::pair<int, std::string>> cases{{4, "Next level"}, {999, "Restart"}};
    for (const auto& [index, focused] : cases) {
        SCOPED_TRACE(index);
        StoryWorld w(StoryWorld::SimpleLevel(index));
        Win(w, false);
        ASSERT_TRUE(w.RunUntil([] { return !StoryWorld::Lines("read_from_top").empty(); }, 10));
        // Both conditions are needed: the voice can be silent between two elements while the
        // reading is still going on.
        ASSERT_TRUE(w.RunUntil([&] { return !w.Reader().IsReadingAll() && !w.Reader().IsSpeaking(); }, 10));
        w.Frames(2);
        ASSERT_NE(w.Reader().FocusedElement(), nullptr);
        EXPECT_EQ(w.Reader().FocusedElement()->Object().Name(), focused);
        // The focus has already moved by now, yet the last text spoken is still that of the last
        // button read, so the move itself was not announced.
        EXPECT_EQ(w.Voice().LastText().rfind("Back to menu", 0), 0u) << "the reading ended on the last button";
    }
}

} // namespace
