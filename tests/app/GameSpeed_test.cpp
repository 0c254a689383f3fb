// The game speed a player chooses, met through the executable: how long an enemy takes to come
// down its lane at each speed (the trace), the endless run that keeps full speed, and the options'
// slider that sets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameStart.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellRun;
using Texts = std::vector<std::string>;

class GameSpeed : public ::testing::Test {
protected:
    fs::path Data() const { return game.DataDir(); }
    void Save(nlohmann::json entries) {
        fs::remove_all(Data());
        game.SaveAsThisBuild(std::move(entries));
    }
    nlohmann::json Saved() const { return game.Saved(); }
    Outcome Earshot(const std::string& args) { return game.Run(args); }
    testing_support::GameStart game;
};

// Real seconds from the first enemy entering its lane to the first life it takes (nothing is cast).
double FirstWalk(const Outcome& run) {
    const auto spawned = run.Events("enemy_spawned");
    if (spawned.empty()) return -1;
    for (const auto& line : run.Events("lives")) {
        if (line["change"].get<int>() < 0) return line["real"].get<double>() - spawned.front()["real"].get<double>();
    }
    return -1;
}

TEST_F(GameSpeed, AtSixtyPercentAnEnemyTakesOneOverPointSixAsLongToReachThePlayer) {
    Save({{"GameSpeed", 100}});
    Outcome full = Earshot("--seconds 60 --level 4");
    ASSERT_EQ(full.exitCode, 0) << full.output;
    Save({{"GameSpeed", 60}});
    Outcome slow = Earshot("--seconds 60 --level 4");
    ASSERT_EQ(slow.exitCode, 0) << slow.output;

    const double walkFull = FirstWalk(full), walkSlow = FirstWalk(slow);
    ASSERT_GT(walkFull, 0) << full.output;
    ASSERT_GT(walkSlow, 0) << slow.output;
    EXPECT_NEAR(walkSlow / walkFull, 1 / 0.6, 0.02) << walkFull << " s at full speed, " << walkSlow << " s at 60 %";
    // The spoken intro before play keeps its pace: gameplay starts at the same moment.
    ASSERT_FALSE(slow.Events("time_scale").empty());
    EXPECT_DOUBLE_EQ(slow.Events("time_scale").front()["scale"].get<double>(), 0.6);
}

TEST_F(GameSpeed, APauseStopsTheSlowedGameAndResumingGoesBackToItsSpeed) {
    Save({{"GameSpeed", 70}});
    Outcome run = Earshot("--seconds 20 --level 4 --keys 15:P,16:P");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<double> scales;
    for (const auto& line : run.Events("time_scale")) scales.push_back(line["scale"].get<double>());
    ASSERT_EQ(scales.size(), 3u) << run.output;
    EXPECT_NEAR(scales[0], 0.7, 1e-4);
    EXPECT_EQ(scales[1], 0);
    EXPECT_NEAR(scales[2], 0.7, 1e-4);
}

TEST_F(GameSpeed, AnEndlessRunKeepsFullSpeed) {
    Save({{"GameSpeed", 50}, {"StoryModeProgress", 23}, {"LevelsTriedProgress", 23}});
    Outcome run = Earshot("--seconds 40 --endless --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.Events("enemy_spawned").empty()) << run.output;
    for (const auto& line : run.Events("time_scale")) {
        const double scale = line["scale"].get<double>();
        EXPECT_TRUE(scale == 0 || scale == 1) << line.dump();
    }
}

TEST_F(GameSpeed, TheOptionsSliderStepsByTenFromFiftyToFullAndIsKeptAtOnce) {
    // The options, End on Back, up to the slider; then Left as often as each case says.
    const std::string toSlider = "2.5:Return,3.5:O,3.7:Return,4.2:End,4.4:Up,4.6:Up,4.8:Up";
    const struct {
        const char* what;
        nlohmann::json stored;   // GameSpeed in the store, or null
        int lefts;
        const char* first;       // said on reaching the slider
        const char* last;        // said after the last Left
        int kept;
    } cases[] = {
        {"from full speed, one step down", nullptr, 1, "Game speed, story and tutorials, slider, 100 percent, 17 of 20",
         "90 percent", 90},
        {"past the slowest, it stays there", 60, 3, "Game speed, story and tutorials, slider, 60 percent, 17 of 20",
         "50 percent", 50},
        {"a stored value between steps reads as the nearest step", 73, 1,
         "Game speed, story and tutorials, slider, 70 percent, 17 of 20", "60 percent", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json entries = nlohmann::json::object();
        if (!c.stored.is_null()) entries["GameSpeed"] = c.stored;
        Save(entries);
        std::string keys = toSlider;
        for (int i = 0; i < c.lefts; ++i) keys += ",5." + std::to_string(2 * i) + ":Left";
        Outcome run = Earshot("--seconds 6 --keys " + keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Texts said = run.Field("speech", "text");
        EXPECT_NE(std::find(said.begin(), said.end(), c.first), said.end()) << testing::PrintToString(said);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.last);
        EXPECT_EQ(Saved()["GameSpeed"], c.kept);
    }
}

} // namespace
