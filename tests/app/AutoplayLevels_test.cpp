// Every shipped level, played to its end by the autoplay bot through the executable, headless, as
// `earshot --headless --autoplay --level N --report r.json` would be run by hand. The bot must win
// each one, and earn all three stars wherever the level gives stars. Two seeds per level, since
// the waves draw their enemies and lanes at random.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Levels.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

using testing_support::BakedAssets;

// The baked assets with a slower bot: every entry linked but the data folder, which is copied
// with `thinkSeconds` set, so the bot hesitates that long after each gesture like a player would.
std::filesystem::path AssetsWithSlowerBot(const std::filesystem::path& root, double thinkSeconds) {
    namespace fs = std::filesystem;
    const fs::path tree = root / "assets";
    fs::create_directories(tree);
    for (const auto& entry : fs::directory_iterator(BakedAssets())) {
        if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), tree / entry.path().filename());
    }
    fs::copy(BakedAssets() / "data", tree / "data", fs::copy_options::recursive);
    const fs::path settingsFile = tree / "data" / "autoplay.json";
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(settingsFile));
    settings["thinkSeconds"] = thinkSeconds;
    std::ofstream(settingsFile) << settings.dump(2);
    return tree;
}

struct LevelRun {
    std::shared_ptr<const earshot::Level> level;
    int seed;
    std::filesystem::path report;
};

TEST(AutoplayLevels, TheBotWinsEveryShippedLevelWithEveryStarItGives) {
    const auto levels = testing_support::ShippedLevels();
    ASSERT_GE(levels.size(), 9u) << "three tutorials and at least six story levels";

    testing_support::TempDir dir;
    std::vector<LevelRun> runs;
    std::string script;
    for (const auto& level : levels) {
        for (int seed : {1, 2}) {
            const std::string tag = std::to_string(level->Index) + "-" + std::to_string(seed);
            LevelRun run{level, seed, dir.Path() / ("report-" + tag + ".json")};
            script += "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay --screen-reader on --assets '" +
                      BakedAssets().string() + "' --data-dir '" + (dir.Path() / ("data-" + tag)).string() +
                      "' --seed " + std::to_string(seed) + " --level " + std::to_string(level->Index) + " --report '" +
                      run.report.string() + "' > /dev/null 2>&1\n";
            runs.push_back(std::move(run));
        }
    }
    // Each run is a single-threaded process; a few at a time, so the suite's other tests keep going.
    const auto commands = dir.Write("runs.sh", script);
    EXPECT_EQ(std::system(("xargs -d '\\n' -P 6 -I{} sh -c {} < '" + commands.string() + "'").c_str()), 0);

    for (const auto& run : runs) {
        const std::string what = "level " + std::to_string(run.level->Index) + " (" + run.level->Name + "), seed " +
                                 std::to_string(run.seed);
        std::ifstream in(run.report);
        ASSERT_TRUE(in) << what << ": no report";
        const auto report = nlohmann::json::parse(in);
        EXPECT_EQ(report["result"], "won") << what << "\n" << report.dump(2);
        EXPECT_EQ(report["levelIndex"], run.level->Index) << what;
        EXPECT_EQ(report["livesLost"], 0) << what;
        if (run.level->CanGetStars()) {
            EXPECT_EQ(report["stars"]["flags"], 7) << what << ": all three stars\n" << report.dump(2);
        } else {
            EXPECT_EQ(report["stars"]["flags"], 0) << what << ": a tutorial grants an unlock, not stars";
        }
    }
}

// A draft level with two tricksters, the friend and the lighter boss: the bot answers the lane
// switches, never strikes the friend, waits for the boss's shield to drop, and wins without a loss.
TEST(AutoplayLevels, TheBotWinsTheSpecialDuelWithNoLifeLostAndTheFriendUnharmed) {
    testing_support::TempDir dir;
    for (int seed : {1, 2}) {
        const auto report = dir.Path() / ("report-" + std::to_string(seed) + ".json");
        const auto trace = dir.Path() / ("trace-" + std::to_string(seed) + ".jsonl");
        const std::string command = "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay --dev --assets '" +
                                    BakedAssets().string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                    "' --seed " + std::to_string(seed) + " --level 90 --report '" + report.string() +
                                    "' --trace '" + trace.string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(report);
        ASSERT_TRUE(in) << "seed " << seed << ": no report";
        const auto r = nlohmann::json::parse(in);
        EXPECT_EQ(r["result"], "won") << r.dump(2);
        EXPECT_EQ(r["livesLost"], 0) << r.dump(2);
        std::ifstream lines(trace);
        int friends = 0, bossDeaths = 0;
        for (std::string line; std::getline(lines, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.value("event", "") == "enemy_spawned" && j.value("template", "") == "Zadavozir") ++friends;
            if (j.value("event", "") == "enemy_died") {
                EXPECT_NE(j.value("template", ""), "Zadavozir") << "seed " << seed << ": the friend was struck";
                if (j.value("template", "") == "Principal") ++bossDeaths;
            }
        }
        EXPECT_EQ(friends, 1) << "seed " << seed;
        EXPECT_EQ(bossDeaths, 1) << "seed " << seed << ": the boss is beaten";
    }
}

// The endless challenge played by the bot from --endless to its end: the chunks come one after
// another, each harder than the last, until the bot falls; the report and the trace agree. The bot
// hesitates a second after each gesture here: without any hesitation it outlasts an hour of
// chunks, too long for a test (the endless benchmark measures both).
TEST(AutoplayLevels, TheBotFallsInTheEndlessChallengeAfterSomeChunks) {
    testing_support::TempDir dir;
    const auto report = dir.Path() / "report.json";
    const auto trace = dir.Path() / "trace.jsonl";
    const auto assets = AssetsWithSlowerBot(dir.Path(), 1.0);
    const std::string command = "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay --endless --assets '" +
                                assets.string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                "' --seed 1 --report '" + report.string() + "' --trace '" + trace.string() +
                                "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    ASSERT_TRUE(in) << "no report";
    const auto r = nlohmann::json::parse(in);
    EXPECT_EQ(r["mode"], "endless");
    EXPECT_EQ(r["result"], "lost") << "the run must end: " << r.dump(2);
    const int cleared = r.value("chunksCleared", -1);
    EXPECT_GE(cleared, 5) << "the bot beats the early chunks\n" << r.dump(2);
    EXPECT_GT(r.value("elapsedSeconds", 0.0), 60.0);
    EXPECT_LE(r.value("elapsedSeconds", 0.0), r.value("gameSeconds", 0.0));

    std::ifstream lines(trace);
    std::vector<int> indices;
    double lastMultiplier = 0;
    int runEnded = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j.value("event", "") == "chunk") {
            indices.push_back(j["index"].get<int>());
            EXPECT_GT(j["multiplier"].get<double>(), lastMultiplier) << "each chunk is harder";
            lastMultiplier = j["multiplier"].get<double>();
            EXPECT_GE(j["entries"].get<int>(), 3);
        }
        if (j.value("event", "") == "run_ended") {
            ++runEnded;
            EXPECT_EQ(j["result"], "endless");
            EXPECT_EQ(j["score"], r["points"]);
        }
    }
    ASSERT_FALSE(indices.empty());
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int>(i));
    EXPECT_EQ(indices.back(), cleared) << "the chunk being played when the player fell";
    EXPECT_EQ(runEnded, 1);
}

} // namespace
