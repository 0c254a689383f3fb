// The music room as a player hears it through the executable: each track is read by its title and
// its place among the tracks, and Back is no track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameStart.h"

namespace {

using Outcome = testing_support::ShellRun;

TEST(MusicRoomTracks, EveryTrackIsReadByItsTitleAndItsPlaceAmongTheTracks) {
    testing_support::GameStart game;
    // The story tried through (every track open), the room's and the menu's pop-ups already seen.
    game.Save({{"StoryModeProgress", 23}, {"LevelsTriedProgress", 23}, {"VolumePopUpShown", "True"},
               {"MusicRoomPopUpShown", "True"}, {"StoryModeFinishedPopUpShown", "True"},
               {"EndlessUnlockedPopUpShown", "True"}});
    const std::vector<std::string> titles{
        "Main Theme",     "An Ode to Tavrin",  "Become a Wizard Master", "Dance of the Elements",
        "Bright Beginnings", "Mind Journey",   "Misplaced Magicks",      "Sorcery",
        "The Majesty of Magic", "Market Day in Quillmere", "First Lessons", "Tea Time",
        "Crossroads",     "Final Duel"};
    // The room by its letter, then Down through every track, onto Back and round to the first.
    std::string keys = "2.5:Return,4:M,4.5:Return";
    const size_t downs = titles.size() + 2;
    for (size_t i = 0; i < downs; ++i) keys += "," + std::to_string(6 + 0.25 * static_cast<double>(i)) + ":Down";
    Outcome run = game.Run("--seconds " + std::to_string(7 + 0.25 * static_cast<double>(downs)) + " --keys " + keys);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> expected;
    const std::string all = std::to_string(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        expected.push_back(n + ", " + titles[i] + ", " + n + " of " + all);
    }
    expected.push_back("Back");
    expected.push_back(expected.front());
    const auto said = run.Field("speech", "text");
    ASSERT_GE(said.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(said.end() - static_cast<long>(expected.size()), said.end()), expected)
        << run.output;
}

} // namespace
