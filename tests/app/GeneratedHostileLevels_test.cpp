// Generated hostile levels, played by the bot through the real executable: whatever a level file
// holds, each one the catalogue offers ends, won or lost, within the time its own (clamped) waves
// can take. The levels are drawn from a fixed seed per shard; the shards run side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelCatalogue.h"
#include "engine/log/Log.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::BakedAssets;
using testing_support::RunShell;
using testing_support::TempDir;

namespace {

constexpr int SHARDS = 10;
constexpr int LEVELS_PER_SHARD = 24;
constexpr int FIRST_INDEX = 4;

// The start-up, intro and outro around the waves, with room for a slow machine's frame steps.
constexpr double RUN_OVERHEAD_SECONDS = 60.0;
// One wave beyond its wait: the spawn herald and an elemental's walk down a whole lane at the
// multiplier 1 (it strikes and is answered within that), scaled by the wave's multiplier.
constexpr double HERALD_SECONDS = 5.0;
constexpr double WALK_SECONDS_AT_ONE = 30.0;

template <class T> const T& Pick(std::mt19937& rng, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

nlohmann::json HostileWave(std::mt19937& rng) {
    static const std::vector<std::vector<std::string>> kinds{
        {"Fire Elemental"}, {"Water Elemental", "Earth Elemental"}, {"Lightning Elemental"}, {}};
    // Now and then a kind the game lacks, which keeps the whole level out.
    static const std::vector<std::vector<std::string>> unknownKinds{{"Nope Elemental"},
                                                                    {"Fire Elemental", "../templates/enemies"}};
    static const std::vector<nlohmann::json> lanes{nlohmann::json::array({"Left"}), nlohmann::json::array(),
                                                   nlohmann::json::array({"left", "Right"}),
                                                   nlohmann::json::array({"Middle", "Left", "Right"})};
    static const std::vector<double> waits{-5, 0, 0.5, 2, 4, 200, 1e30};
    static const std::vector<double> distances{-1, 0, 0.05, 0.5, 1, 1e9};
    static const std::vector<double> multipliers{-3, 0, 0.3, 1, 2.5, 1e30};
    nlohmann::json wave{{"EnemiesToSpawn", std::bernoulli_distribution(0.05)(rng) ? Pick(rng, unknownKinds) : Pick(rng, kinds)},
                        {"Lanes", Pick(rng, lanes)}};
    // Each key is written only now and then, so the defaults are played too.
    auto maybe = [&rng](nlohmann::json& at, const char* key, const nlohmann::json& value) {
        if (std::bernoulli_distribution(0.6)(rng)) at[key] = value;
    };
    maybe(wave, "WaitTime", Pick(rng, waits) * (std::bernoulli_distribution(0.9)(rng) ? 0.01 : 1.0));
    maybe(wave, "SpawnDistance", Pick(rng, distances));
    maybe(wave, "DifficultyMultiplier", Pick(rng, multipliers));
    maybe(wave, "WaitForNoEnemies", std::bernoulli_distribution(0.3)(rng));
    maybe(wave, "Spawnweights", nlohmann::json::array({1}));
    return wave;
}

nlohmann::json HostileLevel(std::mt19937& rng, int index) {
    static const std::vector<int> lives{-2, 0, 1, 3, 50};
    static const std::vector<double> fog{-5, 0, 12, 1e9};
    static const std::vector<std::string> faces{"Zadavozir Smiling", "../Sfx/Fire Loop", "Nobody", "Principal Stern"};
    nlohmann::json level{{"Name", std::string(std::uniform_int_distribution<std::size_t>(0, 400)(rng), 'n')},
                         {"Index", index}};
    auto maybe = [&rng](nlohmann::json& at, const char* key, const nlohmann::json& value) {
        if (std::bernoulli_distribution(0.6)(rng)) at[key] = value;
    };
    maybe(level, "PlayerLives", Pick(rng, lives));
    maybe(level, "FogDistance", Pick(rng, fog));
    maybe(level, "IntroFace", Pick(rng, faces));
    maybe(level, "DisableWaterSpell", std::bernoulli_distribution(0.5)(rng));
    maybe(level, "PlayerLive", 9);
    nlohmann::json waves = nlohmann::json::array();
    const int count = std::uniform_int_distribution<int>(0, 5)(rng);
    for (int i = 0; i < count; ++i) waves.push_back(HostileWave(rng));
    if (std::bernoulli_distribution(0.9)(rng)) level["EnemySpawnData"] = waves;
    return level;
}

// The most game time the run can take, from the level as the catalogue offers it.
double Bound(const earshot::Level& level) {
    double seconds = RUN_OVERHEAD_SECONDS;
    for (const auto& wave : level.EnemySpawnData)
        seconds += wave.WaitTime + HERALD_SECONDS + WALK_SECONDS_AT_ONE / wave.DifficultyMultiplier;
    return seconds;
}

class GeneratedHostileLevels : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedHostileLevels, EveryOfferedLevelEndsWonOrLostWithinItsBound) {
    TempDir dir;
    const fs::path assets = dir.Path() / "assets";
    fs::create_directories(assets / "Levels");
    for (const auto& entry : fs::directory_iterator(BakedAssets())) {
        if (entry.path().filename() != "Levels")
            fs::create_directory_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
    }
    std::mt19937 rng(static_cast<std::uint32_t>(1000 + GetParam()));
    for (int i = 0; i < LEVELS_PER_SHARD; ++i) {
        const int index = FIRST_INDEX + i;
        dir.Write("assets/Levels/Level " + std::to_string(index) + ".json", HostileLevel(rng, index).dump());
    }
    engine::Log::SetQuiet(true);
    const auto offered = earshot::ReadLevelCatalogue(engine::Resources(assets), false);
    engine::Log::SetQuiet(false);
    RecordProperty("offered", static_cast<int>(offered.size()));

    for (int i = 0; i < LEVELS_PER_SHARD; ++i) {
        const int index = FIRST_INDEX + i;
        const std::string what = "shard " + std::to_string(GetParam()) + ", level " + std::to_string(index) + ":\n" +
                                 dir.Read("assets/Levels/Level " + std::to_string(index) + ".json").substr(0, 2000);
        const fs::path report = dir.Path() / ("report-" + std::to_string(index) + ".json");
        const auto run = RunShell("'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay --seed 5 --seconds 5000" +
                                  " --assets '" + assets.string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                  "' --level " + std::to_string(index) + " --report '" + report.string() + "'");
        auto level = offered.find(index);
        if (level == offered.end()) {
            EXPECT_NE(run.exitCode, 0) << what;
            EXPECT_NE(run.output.find("(this level is left out)"), std::string::npos) << what << "\n" << run.output;
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.output.substr(0, 3000);
        std::ifstream in(report);
        ASSERT_TRUE(in) << what;
        const auto r = nlohmann::json::parse(in);
        EXPECT_TRUE(r["result"] == "won" || r["result"] == "lost") << what << "\n" << r.dump(2);
        EXPECT_LE(r["gameSeconds"].get<double>(), Bound(*level->second)) << what << "\n" << r.dump(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, GeneratedHostileLevels, ::testing::Range(0, SHARDS));

} // namespace
