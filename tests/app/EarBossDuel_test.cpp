// The ear-only bot in a boss duel: a boss can be struck only while its shield is down, and the bot
// knows that moment by ear alone (the chains that bind the boss, heard where it stands). Played
// through the executable on the first duel's boss alone, it must hear the shield drop in the
// boss's lane, strike it there, and so bring the duel to its end, won or lost, by itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr int kDuel = 13;
// A guard only: the duel ends long before (a boss with its shield never struck went on for ever).
constexpr int kLongestGameSeconds = 400;

// The baked tree with the duel's level cut down to its last wave, the boss: links to everything else.
fs::path BossAlone(const fs::path& root, const fs::path& assets) {
    const auto out = root / "assets";
    fs::create_directories(out / "Levels");
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().filename() != "Levels") fs::create_symlink(fs::absolute(entry.path()), out / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(assets / "Levels")) {
        const auto name = entry.path().filename().string();
        if (name != "Level 13.json") fs::create_symlink(fs::absolute(entry.path()), out / "Levels" / name);
    }
    std::ifstream in(assets / "Levels" / "Level 13.json");
    auto level = nlohmann::json::parse(in);
    EXPECT_EQ(level["Index"], kDuel);
    auto boss = level["EnemySpawnData"].back();
    EXPECT_EQ(boss["EnemiesToSpawn"], nlohmann::json::array({"Principal"})) << "the duel's last wave is no longer its boss";
    level["EnemySpawnData"] = nlohmann::json::array({boss});
    std::ofstream(out / "Levels" / "Level 13.json") << level.dump(2);
    return out;
}

} // namespace

TEST(EarBossDuel, TheBotHearsTheShieldDropWhereTheBossStandsAndEndsTheDuel) {
    testing_support::TempDir dir;
    const auto assets = BossAlone(dir.Path(), testing_support::BakedAssets());
    const auto trace = dir.Path() / "trace.jsonl", report = dir.Path() / "report.json";
    const std::string command = "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay ears --screen-reader on" +
                                " --assets '" + assets.string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                "' --seed 5 --level " + std::to_string(kDuel) + " --seconds " +
                                std::to_string(kLongestGameSeconds) + " --trace '" + trace.string() + "' --report '" +
                                report.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Each time the shield was down: whether the bot heard it in the boss's lane, and struck.
    std::string downIn;          // the lane while the shield is down, empty while it is up
    bool heardThere = false, struck = false;
    int drops = 0, heardRight = 0, strikes = 0, openingsHeard = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        const std::string event = e.value("event", "");
        if (event == "boss_shield" && e["state"] == "down") {
            ++drops;
            downIn = e["lane"];
            heardThere = struck = false;
        } else if (event == "boss_shield") {
            heardRight += heardThere;
            strikes += struck;
            downIn.clear();
        } else if (event == "autoplay_opening") {
            ++openingsHeard;
            if (!downIn.empty() && e["lane"] == downIn) heardThere = true;
        } else if (event == "performance" && e["action"] == "GoodHit" && !downIn.empty()) {
            struck = true;
        }
    }
    ASSERT_GT(drops, 0) << "the boss never dropped its shield";
    EXPECT_GE(heardRight, 1) << "of " << drops << " drops of the shield the bot heard none in the boss's lane ("
                             << openingsHeard << " heard anywhere)";
    EXPECT_GE(strikes, 1) << "the boss was never struck while its shield was down";
    // Most of what it takes for a drop is one: a drop heard anywhere at all is rare.
    EXPECT_LE(openingsHeard, 2 * drops + 2) << "the bot hears the shield drop where it does not";

    std::ifstream reportIn(report);
    ASSERT_TRUE(reportIn) << "no report";
    const auto r = nlohmann::json::parse(reportIn);
    EXPECT_TRUE(r["result"] == "won" || r["result"] == "lost") << "the duel did not end: " << r.dump(2);
    EXPECT_LT(r.value("gameSeconds", 1e9), kLongestGameSeconds);
}
