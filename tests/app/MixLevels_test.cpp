// The game's mix as a player hears it, rendered through the executable headless (--record-audio)
// and read with our own meter: the duels, where the most sounds pile up, stay under -1 dBTP with
// no clipped frame and at the story's loudness; the menus sit close to play; and a lone enemy at
// the far end of its lane is heard over the bed from its first seconds, then grows well louder as
// it comes. The enemy is taken out of the mix by rendering the same seeded run with its loops
// silenced (the mixer is linear: the whole less the rest is the enemy).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "mixcheck/LoudnessMeter.h"
#include "mixcheck/MixFile.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using mixcheck::LoudnessMeter;

constexpr double kTruePeakCeilingDb = -1.0;
constexpr double kStoryLufs = -18.0, kStoryLufsRange = 2.0;
constexpr double kMenuToPlayLu = 3.0;

std::string Game(const testing_support::TempDir& dir, const std::string& name, const std::string& options) {
    return "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --assets '" + testing_support::BakedAssets().string() +
           "' --data-dir '" + (dir.Path() / (name + "-data")).string() + "' --record-audio '" +
           (dir.Path() / (name + ".wav")).string() + "' " + options + " > /dev/null 2>&1";
}

TEST(MixLevels, TheDuelsStayUnderTheCeilingAtTheStoryLoudnessAndTheMenusCloseBy) {
    testing_support::TempDir dir;
    const std::string script = Game(dir, "13", "--autoplay --seed 1 --level 13") + " &\n" +
                               Game(dir, "23", "--autoplay --seed 1 --level 23") + " &\n" +
                               Game(dir, "menu", "--seconds 40 --keys 2.5:Return") + " &\nwait\n";
    ASSERT_EQ(std::system(script.c_str()), 0) << script;
    double play = 0;
    for (const char* level : {"13", "23"}) {
        const auto mix = mixcheck::MixFile::Read(dir.Path() / (std::string(level) + ".wav"));
        ASSERT_GT(mix.Frames(), 60u * 48000u) << "Index " << level << " played for a minute at least";
        const auto m = LoudnessMeter::Measure(mix.samples, mix.channels);
        EXPECT_LE(m.truePeakDb, kTruePeakCeilingDb) << "Index " << level;
        EXPECT_EQ(m.clippedFrames, 0) << "Index " << level;
        EXPECT_NEAR(m.integratedLufs, kStoryLufs, kStoryLufsRange) << "Index " << level;
        play += m.integratedLufs / 2;
    }
    const auto menu = mixcheck::MixFile::Read(dir.Path() / "menu.wav");
    const auto m = LoudnessMeter::Measure(menu.samples, menu.channels);
    EXPECT_NEAR(m.integratedLufs, play, kMenuToPlayLu) << "the menus against the duels' mean";
    EXPECT_LE(m.truePeakDb, kTruePeakCeilingDb);
}

TEST(MixLevels, ALoneFarEnemyIsHeardOverTheBedAndGrowsAsItComes) {
    // Index 4 with nobody playing: its first enemy walks its whole lane alone and strikes.
    testing_support::TempDir dir;
    const std::string loops = "Earth Loop,Fire Loop,Lightning Loop,Water Loop";
    const auto trace = dir.Path() / "whole.jsonl";
    const std::string script = Game(dir, "whole", "--seconds 30 --seed 1 --level 4 --trace '" + trace.string() + "'") +
                               " &\n" + Game(dir, "rest", "--seconds 30 --seed 1 --level 4 --silence '" + loops + "'") +
                               " &\nwait\n";
    ASSERT_EQ(std::system(script.c_str()), 0) << script;
    double spawned = -1, struck = -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "enemy_spawned" && spawned < 0) spawned = j["real"].get<double>();
        if (j["event"] == "lives" && j["change"].get<int>() < 0 && struck < 0) struck = j["real"].get<double>();
    }
    ASSERT_GT(spawned, 0);
    ASSERT_GT(struck, spawned + 6) << "the first enemy walked its lane";
    const auto whole = mixcheck::MixFile::Read(dir.Path() / "whole.wav");
    const auto rest = mixcheck::MixFile::Read(dir.Path() / "rest.wav");
    ASSERT_EQ(whole.samples.size(), rest.samples.size());
    std::vector<float> enemy(whole.samples.size());
    for (size_t i = 0; i < enemy.size(); ++i) enemy[i] = whole.samples[i] - rest.samples[i];
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * 48000); };
    const double farEnemy = LoudnessMeter::StretchLufs(enemy, 2, at(spawned), at(spawned + 3));
    const double farBed = LoudnessMeter::StretchLufs(rest.samples, 2, at(spawned), at(spawned + 3));
    EXPECT_GE(farEnemy, farBed - 6) << "its first three seconds against the rest of the mix";
    const double firstSecond = LoudnessMeter::StretchLufs(enemy, 2, at(spawned), at(spawned + 1));
    const double lastSecond = LoudnessMeter::StretchLufs(enemy, 2, at(struck - 1), at(struck));
    EXPECT_GE(lastSecond - firstSecond, 12) << "it grows louder as it comes";
}

} // namespace
