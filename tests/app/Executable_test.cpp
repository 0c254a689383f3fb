// Runs the built executable as a player (or a script) would, headless, and reads its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace {

using Outcome = testing_support::ShellRun;

// Names come back in the order the trace recorded them, so the tests below read positions: the
// start-up pair `_preload` and `Splash` first, then what the options led to.
std::vector<std::string> ScenesLoaded(const Outcome& run) {
    std::vector<std::string> out;
    for (const auto& line : run.Events("scene_loaded")) out.push_back(line["name"]);
    return out;
}

// GoogleTest builds a new fixture for each test, so no test sees the data folder of another. Two
// runs inside one test do share it.
class Executable : public ::testing::Test {
protected:
    // The paths are single-quoted so that spaces in them survive the shell. `args` is pasted in
    // raw, so the shell splits it into separate options and the caller quotes any value that needs
    // it.
    Outcome Earshot(const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --assets '" +
                                                      EARSHOT_SOURCE_DIR + "/assets' --data-dir '" +
                                                      (dir.Path() / "data").string() + "' --trace '" + trace.string() +
                                                      "' " + args,
                                                  trace);
    }

    testing_support::TempDir dir;
};

TEST_F(Executable, HeadlessStartUpShowsAndSpeaksTheTitleAndFadesIn) {
    Outcome run = Earshot("--headless --frames 90");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ScenesLoaded(run), (std::vector<std::string>{"_preload", "Splash"}));
    auto speech = run.Events("speech");
    ASSERT_FALSE(speech.empty()) << run.output;
    EXPECT_NE(speech[0]["text"].get<std::string>().find("Earshot"), std::string::npos);
    auto fades = run.Events("fade");
    // One fade leaves two events, its beginning and its end. The 90 frames must therefore be long
    // enough for the fade to finish, or the second event is absent.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[0]["direction"], "in");
    EXPECT_EQ(fades[1]["phase"], "end");
    // Every line carries the frame and both clocks.
    for (const auto& line : run.trace) {
        EXPECT_TRUE(line.contains("frame") && line.contains("game") && line.contains("real")) << line.dump();
    }
    EXPECT_LE(run.trace.back()["frame"].get<int>(), 90);
}

TEST_F(Executable, LevelOptionGoesStraightToTheGameWithTheLevelsEnvironment) {
    Outcome run = Earshot("--headless --seconds 3 --level 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto scenes = ScenesLoaded(run);
    // Entries 2 and 3 are read below, so a shorter list has to stop the test here.
    ASSERT_GE(scenes.size(), 4u) << run.output;
    EXPECT_EQ(scenes[2], "Game");
    auto switches = run.Events("scene_switch");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["scene"], "Game");
    ASSERT_EQ(switches[0]["additive"].size(), 1u);
    // The environment is compared with the switch's own additive scene, not with a fixed name, so
    // giving the level another environment does not break the test.
    EXPECT_EQ(scenes[3], switches[0]["additive"][0]);
}

TEST_F(Executable, EndlessOptionPlaysAGeneratedLevelInOneOfTheFiveEnvironments) {
    Outcome run = Earshot("--headless --seconds 3 --endless --seed 7");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto scenes = ScenesLoaded(run);
    ASSERT_EQ(scenes.size(), 4u) << run.output;
    EXPECT_EQ(scenes[2], "Game");
    const std::vector<std::string> environments{"Caves", "Forest", "Cursed Forest", "Snow Forest", "Village"};
    EXPECT_NE(std::find(environments.begin(), environments.end(), scenes[3]), environments.end()) << scenes[3];
    // The same seed draws the same environment.
    Outcome again = Earshot("--headless --seconds 3 --endless --seed 7");
    // The whole list is compared, so the order of loading must repeat too, not the environment
    // alone. This second run starts from the data folder the first one left.
    EXPECT_EQ(ScenesLoaded(again), scenes);
}

TEST_F(Executable, UnknownLevelIsAClearErrorWithCodeTwo) {
    // The frame limit ends the run even if the level is wrongly accepted; the exit code then gives
    // it away.
    Outcome run = Earshot("--headless --frames 5 --level 4242");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("Could not find level with index 4242."), std::string::npos) << run.output;
}

} // namespace
