// A player's whole story, from a first start to the final duel, driven through the executable as a
// script would: every start is a plain start (splash, then the menu), Enter presses go Play, Story
// and the furthest level, and the autoplay bot plays that level and quits. The settings folder
// carries the progress from one start to the next, as it does for a player.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "content/Levels.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

using testing_support::BakedAssets;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json();
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

bool Said(const std::vector<nlohmann::json>& trace, const std::string& text) {
    for (const auto& line : trace) {
        if (line.value("event", "") == "speech" && line.value("text", "").find(text) != std::string::npos) return true;
    }
    return false;
}

class StoryRun : public ::testing::Test {
protected:
    int Earshot(const std::string& args) {
        const std::string command = "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --assets '" +
                                    BakedAssets().string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                    "' --trace '" + Trace().string() + "' " + args + " > '" +
                                    (dir.Path() / "output.txt").string() + "' 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::filesystem::path Trace() const { return dir.Path() / "trace.jsonl"; }
    std::filesystem::path Report() const { return dir.Path() / "report.json"; }
    nlohmann::json Saved() const { return ReadJson(dir.Path() / "data" / "player.json")["entries"]; }

    testing_support::TempDir dir;
};

TEST_F(StoryRun, FromAFirstStartThroughTheMenusEveryLevelIsWonAndTheStoryEndsFinished) {
    const auto levels = testing_support::ShippedLevels();
    ASSERT_FALSE(levels.empty());
    const int endlessOpensAt = ReadJson(BakedAssets() / "data" / "preferences-defaults.json")["endlessModeUnlockedAt"];
    const auto menu = ReadJson(BakedAssets() / "data" / "menu.json");

    int previous = 0;
    for (const auto& level : levels) {
        const std::string what = "level " + std::to_string(level->Index) + " (" + level->Name + ")";
        // The start after the level that opens endless mode reads its pop-up first; Enter closes it.
        const bool popUp = previous == endlessOpensAt;
        const std::string keys = popUp ? "2.5:Return,5:Return,6:Return,7:Return,8:Return"
                                       : "2.5:Return,4:Return,5:Return,6:Return";
        ASSERT_EQ(Earshot("--autoplay --seed " + std::to_string(level->Index) + " --keys " + keys + " --report '" +
                          Report().string() + "'"),
                  0)
            << what;
        const auto report = ReadJson(Report());
        ASSERT_EQ(report["levelIndex"], level->Index) << what << ": the menu's presses chose another level";
        ASSERT_EQ(report["result"], "won") << what << "\n" << report.dump(2);
        EXPECT_EQ(report["livesLost"], 0) << what;
        if (level->CanGetStars()) {
            EXPECT_EQ(report["stars"]["flags"], 7) << what << "\n" << report.dump(2);
        }
        if (popUp) {
            EXPECT_TRUE(Said(ReadTrace(Trace()), menu["endlessUnlocked"]["title"])) << what;
        }
        EXPECT_EQ(Saved()["StoryModeProgress"], level->Index) << what;
        previous = level->Index;
    }

    const auto saved = Saved();
    EXPECT_EQ(saved["StoryModeProgress"], levels.back()->Index);
    EXPECT_GT(saved["LevelsTriedProgress"].get<int>(), 22) << "the whole music room opens past Index 22";
    EXPECT_NE(saved.value("StoryModeFinishedPopUpShown", ""), "True") << "the pop-up waits for the next start of the menu";

    // The next plain start tells the player that the story is finished; Enter closes it, and the
    // same presses as ever replay the final duel, whose win writes the settings to disk.
    const std::string closeAndPlay = "2.5:Return,5:Return,6:Return,7:Return,8:Return";
    ASSERT_EQ(Earshot("--autoplay --seed 1 --keys " + closeAndPlay + " --report '" + Report().string() + "'"), 0);
    EXPECT_TRUE(Said(ReadTrace(Trace()), menu["storyFinished"]["title"]));
    EXPECT_EQ(ReadJson(Report())["levelIndex"], levels.back()->Index);
    EXPECT_EQ(Saved().value("StoryModeFinishedPopUpShown", ""), "True");
    // It is said once only.
    ASSERT_EQ(Earshot("--seconds 6 --keys 2.5:Return"), 0);
    EXPECT_FALSE(Said(ReadTrace(Trace()), menu["storyFinished"]["title"])) << "the pop-up is shown once";
}

} // namespace
