// A windowed start as a player meets it (off-screen video, the dummy sound card, our own voice): the
// splash speaks in the frame it starts in, and its speech streams through the mix to the sound card.
// How soon after the launch that is, is the start-up benchmark's to measure.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"


TEST(WindowedStart, TheSplashSpeaksAsItStartsAndItsSpeechReachesTheSoundCard) {
    testing_support::TempDir dir;
    const auto trace = dir.Path() / "trace.jsonl";
    const auto run = testing_support::RunShellWithTrace(
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy EARSHOT_SPEECH=espeak '") + EARSHOT_EXECUTABLE +
            "' --assets '" + testing_support::BakedAssets().string() + "' --data-dir '" + (dir.Path() / "data").string() +
            "' --trace '" + trace.string() + "' --seconds 0.5",
        trace);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    long long splashFrame = -1;
    for (const auto& load : run.Events("scene_loaded")) {
        if (load["name"] == "Splash") splashFrame = load["frame"].get<long long>();
    }
    ASSERT_GE(splashFrame, 0) << "the splash loads";
    const auto speech = run.Events("speech");
    ASSERT_FALSE(speech.empty());
    const long long speechFrame = speech.front()["frame"].get<long long>();
    EXPECT_EQ(speechFrame, splashFrame + 1) << "the splash speaks as it starts";
    bool heard = false;
    for (const auto& out : run.Events("sound_out")) heard = heard || out["name"] == "Screen reader speech";
    EXPECT_TRUE(heard) << "our own voice reached the sound card";
}
