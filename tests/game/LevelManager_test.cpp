// The story level controller: when a level counts as won, what it stores, and the outro.
#include "game/LevelManager.h"

#include <gtest/gtest.h>

#include "core/StarCategory.h"
#include "support/StoryWorld.h"

namespace {

using testing_support::StoryWorld;

TEST(LevelManagerWin, TheLastEnemyBeatenDuringAPauseCountsOnlyOnceTheGameGoesOn) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
    const int progressBefore = w.Prefs().StoryModeProgress();
    w.Game()->PauseGame();
    w.KillAllLive();
    // Frames run for five seconds but game time stands still, so the win must not be counted
    // although no enemy is left.
    w.Seconds(5);
    EXPECT_TRUE(StoryWorld::Lines("stars").empty());
    EXPECT_EQ(w.Prefs().StoryModeProgress(), progressBefore);
    w.Game()->ResumeGame();
    ASSERT_TRUE(w.RunUntil([&] { return !StoryWorld::Lines("stars").empty(); }, 5));
    EXPECT_EQ(w.Prefs().StoryModeProgress(), 4);
    // The rating is a set of bits, one for each star, so 7 (binary 111) is all three.
    EXPECT_EQ(w.Prefs().GetStarRatingInteger(*w.Level().Level()), 7) << "no life lost, no bad or missed hit";
}

TEST(LevelManagerWin, ARunLostFirstStoresNothing) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
    w.Player().TakeDamage(w.Player().Lives());
    // The loss has to be settled before the enemies die, or beating them could still count as a
    // win.
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 3));   // game over, a second later
    w.KillAllLive();
    // A game over leaves the time scale at 0. Without this line the five seconds would pass with
    // the clock stopped and prove nothing about a win that comes late.
    w.world.Time().SetTimeScale(1);   // even with the clock running again
    w.Seconds(5);
    EXPECT_TRUE(StoryWorld::Lines("stars").empty());
    EXPECT_EQ(w.Prefs().GetStarRatingInteger(*w.Level().Level()), 0);
    EXPECT_LT(w.Prefs().StoryModeProgress(), 4);
}

TEST(LevelManagerWin, AStoredRatingIsNeverReplacedByOneWithFewerStars) {
    StoryWorld w(StoryWorld::SimpleLevel());
    const auto& level = *w.Level().Level();
    struct Case {
        int stored, earned;
        bool replaced;
        const char* why;
    };
    // Stars are counted by the bits set, not by the size of the number: 7 (111) is three stars, 3
    // (011) and 5 (101) are two each, 1 (001) is one. So 5 replaces 3 at an equal count, while 3
    // does not replace 7 and 1 does not replace 5.
    const Case cases[] = {
        {0, 1, true, "a first win"},
        {7, 3, false, "three stars stay against two"},
        {7, 7, false, "the same rating is not written again"},
        {3, 5, true, "a different rating with as many stars replaces it"},
        {5, 1, false, "one star never replaces two"},
        {1, 7, true, "more stars replace fewer"},
    };
    for (const auto& c : cases) {
        // Writes the stored rating directly, so each case starts from its own value and not from
        // what the case before it left.
        w.Prefs().SetStarRating(level, c.stored);
        EXPECT_EQ(earshot::LevelManager::StoreStarRatingIfBetter(level, c.earned), c.replaced) << c.why;
        EXPECT_EQ(w.Prefs().GetStarRatingInteger(level), c.replaced ? c.earned : c.stored) << c.why;
    }
}

TEST(LevelManagerWin, ReplayingAnEarlierLevelNeverLowersProgress) {
    StoryWorld w(StoryWorld::SimpleLevel(4));
    // Progress is put well ahead of the level being played, so a win that simply wrote its own
    // level's progress would lower the 9 and be caught.
    w.Prefs().SetStoryModeProgress(9);
    w.Prefs().SetLevelsTriedProgress(9);
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
    w.KillAllLive();
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 10));
    EXPECT_EQ(w.Prefs().StoryModeProgress(), 9);
    EXPECT_EQ(w.Prefs().LevelsTriedProgress(), 9);
}

TEST(LevelManagerOutro, AnOutroOfEmptyLinesStillTurnsToTheOutroMixThenTheVictory) {
    // The default single empty line, several empty lines, and a file's empty list.
    for (const auto& lines :
         {std::vector<std::string>{""}, std::vector<std::string>{"", ""}, std::vector<std::string>{}}) {
        // The size names the list that failed: 1 for the single line, 2 for the several, 0 for the
        // empty list.
        SCOPED_TRACE(lines.size());
        auto level = StoryWorld::SimpleLevel();
        level.OutroVoiceLines = lines;
        StoryWorld w(level);
        ASSERT_TRUE(w.UntilPlaying());
        ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
        w.KillAllLive();
        ASSERT_TRUE(w.RunUntil([&] { return !StoryWorld::Lines("stars").empty(); }, 5));
        // The moment the stars are logged is the zero point for the times below: the outro mix at
        // 2.0 s, the victory sound at 3.0 s and the end of the run at 4.4 s. The 0.05 s tolerance
        // leaves room for the frame steps of RunUntil.
        const double won = w.world.Time().GameTime();
        // Leaves out the sounds of the fight, so the first sound found after this point has to be
        // the victory.
        const auto mark = StoryWorld::Mark();
        ASSERT_TRUE(w.RunUntil([&] { return w.Level().InOutro(); }, 5));
        EXPECT_NEAR(w.world.Time().GameTime() - won, 2.0, 0.05);
        EXPECT_EQ(StoryWorld::SnapshotsSince(mark), std::vector<std::string>{"IntroOutro"});
        ASSERT_TRUE(w.RunUntil([&] { return !StoryWorld::SfxSince(mark).empty(); }, 5));
        EXPECT_EQ(StoryWorld::SfxSince(mark), std::vector<std::string>{"Victory"});
        EXPECT_NEAR(w.world.Time().GameTime() - won, 3.0, 0.05) << "straight to the 1 s wait";
        ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 5));
        EXPECT_NEAR(w.world.Time().GameTime() - won, 4.4, 0.05);
    }
}

TEST(LevelManagerNext, TheLastStoryLevelHasNoNextAndTheNextLevelButtonDoesNothing) {
    StoryWorld w(StoryWorld::SimpleLevel(999));
    EXPECT_EQ(w.Level().NextLevel(), nullptr);
    const auto mark = StoryWorld::Mark();
    w.Game()->StartNextLevel();
    // Two frames give a scene switch the chance to start and be logged, so the empty list means
    // that the button really did nothing.
    w.Frames(2);
    EXPECT_TRUE(StoryWorld::Values("scene_switch", "scene", mark).empty());
}

} // namespace
