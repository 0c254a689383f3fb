// Hats as a player meets them, through the executable: a hat a level gives is theirs the moment the
// level is won, the hat they chose is worn from the first run of a start, and each hat does what its
// description says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameStart.h"

namespace {

using Outcome = testing_support::ShellRun;

class WornHats : public ::testing::Test {
protected:
    // The lives the endless run starts with, once its intro is over.
    static int StartingLives(const Outcome& run) {
        const auto lives = run.Events("lives");
        return lives.empty() ? -1 : lives.front()["lives"].get<int>();
    }
    // The story played through and every pop-up seen, wearing the hat: the endless page is a
    // few presses away.
    void SaveWearing(int hat) const {
        game.Save({{"HatsUnlocked", "0,13,1002"}, {"SelectedHat", hat}, {"StoryModeProgress", 23},
                   {"LevelsTriedProgress", 23}, {"EndlessMenuPopUpShown", "True"}, {"EndlessSpoilerPopUpShown", "True"},
                   {"EndlessUnlockedPopUpShown", "True"}, {"StoryModeFinishedPopUpShown", "True"}});
    }
    // As a player would: the Hats page shows the hat worn, then Play, Endless, Begin. The run's
    // intro is over at about 20 s.
    static constexpr const char* kThroughTheHatsToAnEndlessRun =
        "2.5:Return,3.5:H,3.7:Return,4.5:Escape,5:P,5.2:Return,6:E,6.2:Return,7:Return";

    testing_support::GameStart game;
};

TEST_F(WornHats, AHatALevelGivesIsStoredWhenTheLevelIsWonAndOnceChosenIsWornFromTheNextStart) {
    // Index 6 gives hat 5, and its outro tells the player to keep it.
    game.Save({{"StoryModeProgress", 5}, {"LevelsTriedProgress", 5}});
    Outcome won = game.Run("--level 6 --autoplay --seed 6");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    ASSERT_EQ(won.Field("run_ended", "result"), (std::vector<std::string>{"victory"})) << won.output;
    EXPECT_EQ(game.Saved().value("HatsUnlocked", ""), "0,5") << "the hat is the player's before any menu page is opened";

    // The next start: Hats, then Change hat puts it on.
    Outcome menu = game.Run("--seconds 9 --keys 2.5:Return,4:H,4.5:Return,6:C,6.5:Return");
    ASSERT_EQ(menu.exitCode, 0) << menu.output;
    const auto said = menu.Field("speech", "text");
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Hat of Second Chances") << menu.output;

    // The start after that wears it straight away: an endless run with two more lives.
    Outcome endless = game.Run("--endless --seconds 14");
    ASSERT_EQ(endless.exitCode, 0) << endless.output;
    EXPECT_EQ(StartingLives(endless), 5) << game.Saved().dump();
}

TEST_F(WornHats, TheStoredHatIsWornFromTheStartWithoutOpeningTheHatsPage) {
    const struct {
        int hat;
        int lives;
    } cases[] = {{0, 3}, {5, 5}, {666, 1}, {1002, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hat);
        game.Save({{"HatsUnlocked", "0,5,666,1002"}, {"SelectedHat", c.hat}});
        Outcome run = game.Run("--endless --seconds 14");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(StartingLives(run), c.lives) << run.output;
    }
}

TEST_F(WornHats, AStoredHatTheGameDoesNotKnowGivesTheFirstHatAndTheRunGoesOn) {
    game.Save({{"HatsUnlocked", "0,5"}, {"SelectedHat", 4242}});
    Outcome run = game.Run("--endless --seconds 14");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StartingLives(run), 3);
    EXPECT_NE(run.output.find("Could not find hat with id 4242."), std::string::npos) << run.output;
}

// The helm's description: seven lives, no super spell; nothing about the spells trading places.
TEST_F(WornHats, TheOldSoldiersHelmKeepsEverySpellWhereItWas) {
    SaveWearing(1002);
    // After the intro each of the four choosing swipes, and Up to cast it.
    Outcome run = game.Run(std::string("--seconds 28 --keys ") + kThroughTheHatsToAnEndlessRun +
                           ",24:Up,24.2:Up,25:Right,25.2:Up,26:Down,26.2:Up,27:Left,27.2:Up");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StartingLives(run), 7);
    EXPECT_EQ(run.Field("spell_cast", "element"), (std::vector<std::string>{"Fire", "Water", "Lightning", "Earth"}))
        << "the spells are where a first run of a start has them";
}

// The hood's description says the spells trade directions and the cue keeps its secrets; the super
// spell stays. The helm's says there is none. The bot plays long enough to charge the gauge.
TEST_F(WornHats, TheSuperGaugeChargesUnderTheTrickstersHoodAndNeverUnderTheHelm) {
    const struct {
        int hat;
        bool charges;
    } cases[] = {{13, true}, {1002, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hat);
        SaveWearing(c.hat);
        Outcome run = game.Run(std::string("--autoplay --seed 3 --seconds 110 --keys ") + kThroughTheHatsToAnEndlessRun);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_GT(run.Events("performance").size(), 10u) << "the bot played";
        const auto sounds = run.Field("sfx", "name");
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Super Charged") != sounds.end(), c.charges);
    }
}

} // namespace
