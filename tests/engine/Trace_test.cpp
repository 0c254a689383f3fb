/*
 * Checks that a trace event becomes one JSON object, either as a line in an opened file or as an
 * entry in memory during a capture. The trace state is static and shared by the tests, so each one
 * closes what it opened.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Trace.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

using engine::Trace;

TEST(Trace, LinesCarryTheEventTheClockAndTheFields) {
    engine::World world;
    Trace::SetClock(&world.Time());
    const testing_support::TempDir dir;
    const std::string path = (dir.Path() / "trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(path));
    // Half a second separates the two clocks: real time gets 0.5, game time only the capped 0.1.
    world.RunFrame(0.5);
    Trace::Event("sfx").Str("name", "Victory").Num("volume", 0.25).Write();
    Trace::Close();
    // The clock pointer refers to the local world and must be cleared before that world is
    // destroyed.
    Trace::SetClock(nullptr);
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], "sfx");
    EXPECT_EQ(j["frame"], 1);
    EXPECT_DOUBLE_EQ(j["game"].get<double>(), 0.1) << "the frame time is capped";
    EXPECT_DOUBLE_EQ(j["real"].get<double>(), 0.5);
    EXPECT_EQ(j["name"], "Victory");
    EXPECT_DOUBLE_EQ(j["volume"].get<double>(), 0.25);
    EXPECT_FALSE(std::getline(in, line));
}

TEST(Trace, NothingIsWrittenOrKeptWhenClosed) {
    EXPECT_FALSE(Trace::Enabled());
    Trace::Event("ignored").Str("a", "b").Write();
    Trace::StartCapture();
    Trace::Event("kept").Write();
    ASSERT_EQ(Trace::Lines().size(), 1u);
    EXPECT_EQ(Trace::Lines()[0]["event"], "kept");
    Trace::StopCapture();
    EXPECT_FALSE(Trace::Enabled());
}
