// Seeded runs through the executable: what decides play draws apart from what only changes how the
// run sounds or looks, so a cosmetic difference leaves every spawn where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameStart.h"

namespace {

// Each spawn as the trace tells it: when, what and where.
std::vector<std::string> Spawns(const testing_support::ShellRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.Events("enemy_spawned"))
        out.push_back(std::to_string(e["frame"].get<int>()) + " " + e["template"].get<std::string>() + " " +
                      e["lane"].get<std::string>());
    return out;
}

// With Reduce motion on, no good hit shakes the camera, so the shake's draw is never made: the
// same seed must still bring the same enemies down the same lanes at the same frames.
TEST(SeededRuns, ASkippedCameraShakeLeavesEverySpawnWhereItWas) {
    std::vector<std::vector<std::string>> spawns;
    for (const char* reduceMotion : {"False", "True"}) {
        testing_support::GameStart game;
        game.Save({{"ReduceMotion", reduceMotion}});
        const auto run = game.Run("--endless --autoplay --seed 7 --seconds 90");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(run.Field("performance", "action").empty()) << "the bot hit nothing: nothing shook";
        spawns.push_back(Spawns(run));
    }
    ASSERT_GE(spawns[0].size(), 5u) << "too short a run to tell";
    EXPECT_EQ(spawns[1], spawns[0]);
}

} // namespace
