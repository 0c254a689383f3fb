/*
 * Checks how level files become Level records and how the catalogue orders, finds and leaves out
 * levels. Some tests read JSON text straight into a Level; others hand a set of files to a
 * ContentWorld and look at the catalogue it loaded, with the captured log showing what was left
 * out and why. The endless level, which is generated and not read from a file, is checked by
 * replaying its random draws from the same seed. The last tests cover levels whose sounds or
 * pictures are to arrive in a pack.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "content/Level.h"
#include "content/Levels.h"
#include "core/KeyNotFoundError.h"
#include "engine/json/JsonMapper.h"
#include "engine/math/Random.h"
#include "support/ContentWorld.h"

using namespace earshot;
using testing_support::ContentWorld;
using testing_support::LevelJson;

TEST(Level, FileWithOnlyNameIndexAndWavesPlaysWithTheDefaults) {
    // The single empty instruction matters as much as the missing keys: it shows that the defaults
    // inside a wave are filled in too.
    auto level = engine::json::Read<Level>(R"({"Name": "First", "Index": 4, "EnemySpawnData": [{}]})", "x.json");
    EXPECT_EQ(level.Environment, "Caves");
    EXPECT_EQ(level.Ambience, "") << "empty: the environment's name is the ambience";
    EXPECT_EQ(level.FogColor, "#525873");
    EXPECT_FLOAT_EQ(level.FogDistance, 25.0f);
    EXPECT_EQ(level.PlayerLives, 3);
    EXPECT_FALSE(level.DisableEarthSpell || level.DisableFireSpell || level.DisableLightningSpell ||
                 level.DisableWaterSpell);
    EXPECT_FALSE(level.EnableSuperSpell);
    // The default is a list holding one empty string, which is not the same as an empty list.
    EXPECT_EQ(level.IntroVoiceLines, std::vector<std::string>{""}) << "one empty entry: nothing is said";
    EXPECT_EQ(level.OutroVoiceLines, std::vector<std::string>{""});
    EXPECT_TRUE(level.HatUnlocks.empty());
    EXPECT_TRUE(level.CanGetStars());
    EXPECT_EQ(level.IntroFace, "Zadavozir Smiling");

    // An instruction written as {} spawns one of the four elementals in any lane at the spawn point.
    ASSERT_EQ(level.EnemySpawnData.size(), 1u);
    const EnemySpawnData& wave = level.EnemySpawnData[0];
    EXPECT_EQ(wave.EnemiesToSpawn, (std::vector<std::string>{"Fire Elemental", "Earth Elemental",
                                                             "Lightning Elemental", "Water Elemental"}));
    EXPECT_EQ(wave.Lanes, (std::vector<earshot::Lane>{earshot::Lane::Left, earshot::Lane::Middle, earshot::Lane::Right}));
    EXPECT_FLOAT_EQ(wave.SpawnDistance, 1.0f);
    EXPECT_FLOAT_EQ(wave.WaitTime, 0.0f);
    EXPECT_FALSE(wave.WaitForNoEnemies);
    EXPECT_FLOAT_EQ(wave.DifficultyMultiplier, 1.0f);
}

TEST(Level, EveryKeyIsReadByItsExactName) {
    // The values differ from the defaults, so a key that was not read would show up. The
    // lower-case playerLives stands after the real key, so a reader that ignored case would end
    // with 99 instead of 5. The backslash n is a JSON escape inside a raw string and becomes a
    // line break only when parsed.
    auto level = engine::json::Read<Level>(R"({
        "Name": "Tutorial\nOne", "Index": 1, "Music": "Sorcery", "Environment": "Forest", "Ambience": "Wind",
        "FogColor": "#000000", "FogDistance": 12.5, "PlayerLives": 5, "BadPerformanceThreshold": 0.4,
        "DisableEarthSpell": true, "DisableFireSpell": true, "DisableLightningSpell": true, "DisableWaterSpell": true,
        "EnableSuperSpell": true, "HideSpellCueElements": true, "ShuffleSpellOrder": true, "Unlock": "Super Spell",
        "HatUnlocks": [5, 1000], "StartWithSuperSpell": true, "ReadSuperSpellHint": true,
        "DisablePerformanceComments": true, "IntroFace": "Zadavozir Worried", "IntroVoiceLines": ["a", ""],
        "OutroVoiceLines": ["b"], "playerLives": 99,
        "EnemySpawnData": [{"WaitTime": 2, "WaitForNoEnemies": true, "EnemiesToSpawn": [], "Lanes": ["Left"],
                            "SpawnDistance": 0.5, "DifficultyMultiplier": 1.5,
                            "StartVoiceLine": "s", "EndVoiceLine": "e", "RepeatUntilBeaten": true,
                            "RetryVoiceLine": "r"}]})",
                                           "x.json");
    EXPECT_EQ(level.Name, "Tutorial\nOne");
    EXPECT_EQ(level.PlayerLives, 5) << "keys are case-sensitive: playerLives is ignored";
    EXPECT_EQ(level.Ambience, "Wind");
    EXPECT_TRUE(level.DisableWaterSpell && level.ShuffleSpellOrder && level.StartWithSuperSpell &&
                level.DisablePerformanceComments);
    EXPECT_EQ(level.HatUnlocks, (std::vector<int>{5, 1000}));
    EXPECT_FALSE(level.CanGetStars()) << "a level with an unlock gives no stars";
    const auto& w = level.EnemySpawnData.at(0);
    // An empty list in the file replaces the four default enemies; it does not mean that they are
    // kept.
    EXPECT_TRUE(w.EnemiesToSpawn.empty());
    // The single lane likewise replaces the three default lanes and is not added to them.
    EXPECT_EQ(w.Lanes, (std::vector<earshot::Lane>{earshot::Lane::Left}));
    EXPECT_EQ(w.EndVoiceLine, "e");
    EXPECT_TRUE(w.RepeatUntilBeaten);
    EXPECT_EQ(w.RetryVoiceLine, "r");
}

TEST(Level, GeneratedEndlessLevelDrawsEnvironmentThenMusicThenIntroLine) {
    // The order of this list is part of the test, because the drawn number is used as a position
    // in it.
    const std::vector<std::string> music{"An Ode to Tavrin", "Become a Wizard Master", "Dance of the Elements",
                                         "Level 1", "Mind Journey", "Misplaced Magicks", "Sorcery",
                                         "The Majesty of Magic", "QuillmereMusic"};
    std::set<std::string> environments, tracks, lines;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // The test draws three values itself, then sets the same seed again and lets the generator
        // draw. The results agree for every seed only if the generator asks for the same ranges in
        // the same order, so an extra or swapped draw in GenerateEndlessLevel breaks this test.
        engine::Random::Seed(seed);
        int env = engine::Random::Range(0, 5);
        // The upper bound must be exclusive: the result is an index into nine names, so 8 is the
        // highest that may come out.
        int track = engine::Random::Range(0, 9);
        float value = engine::Random::Value();
        engine::Random::Seed(seed);
        Level level = Level::GenerateEndlessLevel();
        ASSERT_EQ(level.Environment, Level::Environments[env]) << seed;
        ASSERT_EQ(level.Music, music[track]) << seed;
        // Only a value above 0.5 picks the short line; exactly 0.5 gives the long one.
        ASSERT_EQ(level.IntroVoiceLines, std::vector<std::string>{value > 0.5f ? "Endless Start" : "Endless Start Long"});
        environments.insert(level.Environment);
        tracks.insert(level.Music);
        lines.insert(level.IntroVoiceLines[0]);
        EXPECT_EQ(level.Index, 88888888);
        EXPECT_TRUE(earshot::IsEndless(level));
    }
    // Over 200 seeds a track is expected about 22 times, so a choice that never turns up points to
    // a range that is too small.
    EXPECT_EQ(environments.size(), 5u);
    EXPECT_EQ(tracks.size(), 9u);
    EXPECT_EQ(lines.size(), 2u);

    // No seed is set for this one, so only fields that do not depend on a draw are checked below.
    Level level = Level::GenerateEndlessLevel();
    EXPECT_EQ(level.Name, "Endless Challenge");
    EXPECT_TRUE(level.EnableSuperSpell);
    EXPECT_TRUE(level.EnemySpawnData.empty()) << "the endless director makes the waves";
    EXPECT_FLOAT_EQ(level.FogDistance, 10.0f);
    EXPECT_EQ(level.PlayerLives, 3);
    EXPECT_EQ(level.Ambience, "");
    EXPECT_EQ(level.FogColor, "#525873");
}

TEST(Levels, LookUpsByIndexWithGapsInTheNumbering) {
    // The file names run a, b, c, d while the indices run 4, 1, 9, 5, so the expected order 1, 4,
    // 5, 9 can only come from sorting by index.
    ContentWorld cw({{"Levels/a.json", LevelJson(4)}, {"Levels/b.json", LevelJson(1)}, {"Levels/c.json", LevelJson(9)},
                     {"Levels/d.json", LevelJson(5, "\"Unlock\": \"Story Mode\"")}});
    auto& levels = *cw.levels;
    std::vector<int> order;
    for (auto& l : levels.GetLevels()) order.push_back(l->Index);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 5, 9}));
    // The next level is the one with the lowest index above the number given, whether or not that
    // number is itself a level. So 1 and 2 both lead to 4, -100 leads to the first level, and 9
    // leads to null because nothing follows it.
    EXPECT_EQ(levels.GetNextLevel(0)->Index, 1);
    EXPECT_EQ(levels.GetNextLevel(1)->Index, 4);
    EXPECT_EQ(levels.GetNextLevel(2)->Index, 4) << "an index between two levels";
    EXPECT_EQ(levels.GetNextLevel(5)->Index, 9);
    EXPECT_EQ(levels.GetNextLevel(9), nullptr);
    // An endless run has no level after it, so it ends the same way as the last level of the
    // catalogue.
    EXPECT_EQ(levels.GetNextLevel(Level::ENDLESS_INDEX), nullptr);
    EXPECT_EQ(levels.GetNextLevel(-100)->Index, 1);
    EXPECT_EQ(levels.GetLevel(4)->Name, "Level 4");
    // Comparing addresses and not contents shows that a look-up returns the stored record and
    // makes no copy.
    EXPECT_EQ(levels.GetLevel(4).get(), levels.GetLevel(4).get()) << "every reader gets the catalogue's own record";
    // Four levels are loaded, but index 5 has an unlock and so gives no stars, which leaves three.
    EXPECT_EQ(levels.GetLevelCountWithStars(), 3);
    try {
        levels.GetLevel(2);
        // Reached only if the look-up did not throw; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no level 2";
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Could not find level with index 2.");
    }
}

TEST(Levels, DraftsAreSkippedAndTheFirstFileOfAnIndexWins) {
    ContentWorld cw({{"Levels/_draft.json", LevelJson(2)},
                     {"Levels/Level 03 a.json", "{\"Name\": \"first\", \"Index\": 3, \"EnemySpawnData\": [{}]}"},
                     {"Levels/Level 03 b.json", "{\"Name\": \"second\", \"Index\": 3, \"EnemySpawnData\": [{}]}"},
                     {"Levels/notes.md", "not a level"}});
    // Of the four files one is a draft, one repeats index 3 and one is not JSON, so a single level
    // is left.
    EXPECT_EQ(cw.levels->GetLevels().size(), 1u);
    EXPECT_EQ(cw.levels->GetLevel(3)->Name, "first");
    EXPECT_NE(engine::Log::TakeCaptured().find("Level 03 b.json: key \"Index\": 3 is already used by"), std::string::npos)
        << "the second file of an index is not dropped in silence";
    EXPECT_EQ(cw.levels->GetNextLevel(0)->Index, 3) << "the draft's index 2 is not in the catalogue";

    // Loads the catalogue a second time with the same files, so the draft's appearance is due to
    // the flag alone.
    cw.levels->Load(engine::Resources::Global(), /*includeDrafts=*/true);
    EXPECT_EQ(cw.levels->GetLevel(2)->Name, "Level 2") << "development mode loads drafts";
}

TEST(Levels, BrokenFileIsLeftOutWithAnErrorNamingFileAndKeyAndTheRestLoad) {
    // The two broken files fail at different stages: Level 02 is valid JSON with a text where a
    // number belongs, while Level 03 cannot be parsed at all. The quote at the end of its raw
    // string closes the C++ literal, so the JSON stops inside an open string.
    ContentWorld cw({{"Levels/Level 01.json", LevelJson(1)},
                     {"Levels/Level 02.json", R"({"Index": 2, "EnemySpawnData": [{"WaitTime": "long"}]})"},
                     {"Levels/Level 03.json", R"({"Index": 3, "Name": "cut off)"},
                     {"Levels/Level 04.json", LevelJson(4)}});
    std::vector<int> order;
    for (auto& l : cw.levels->GetLevels()) order.push_back(l->Index);
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
    // Taken once into a string, because both checks below have to search the same log text.
    std::string log = engine::Log::TakeCaptured();
    EXPECT_NE(log.find("error: " + (cw.dir.Path() / "assets/Levels/Level 02.json").string() +
                       ": key \"EnemySpawnData[0].WaitTime\": expected a number, found a text (this level is left out)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Level 03.json: not valid JSON at line 1"), std::string::npos) << log;
}

TEST(Levels, EveryWaveKnowsTheFileItCameFrom) {
    ContentWorld cw({{"Levels/Level 04.json", LevelJson(4)}});
    const auto& level = cw.levels->GetLevel(4);
    // Stops here if there are no waves, since the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(level->EnemySpawnData.empty());
    for (const auto& wave : level->EnemySpawnData) {
        EXPECT_NE(wave.Source.find("Level 04.json"), std::string::npos) << wave.Source;
    }
}

namespace {
// A WAV of a few silent 16-bit mono frames: a clip the level check can open.
std::string TinyWav() {
    // Writes the lowest bytes of a number, smallest first, as the WAV format requires. For example
    // le(48000, 4) takes 0xBB80 and gives the bytes 80 BB 00 00.
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    constexpr std::uint32_t kFrames = 8, kRate = 48000;
    // The RIFF size leaves out the first 8 bytes of the file. Eight frames of 2 bytes are 16 bytes
    // of sound, so the size is 36 + 16 = 52 and the whole file is 60 bytes. The sizes must agree
    // with the data that follows, so a change to the frame count has to go through kFrames.
    return "RIFF" + le(36 + kFrames * 2, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(kRate, 4) +
           le(kRate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(kFrames * 2, 4) + std::string(kFrames * 2, '\0');
}
} // namespace

// A level whose enemy's sounds are not on disk is left out, unless they come in a pack the level
// waits for (the web build's first download holds only the first level's enemies).
TEST(Levels, AnEnemyWhoseSoundsComeInAPackKeepsItsLevel) {
    const struct {
        const char* what;
        std::string packs;   // "" for no list of packs
        std::set<std::string> kept;
    } cases[] = {
        {"no packs: the silent enemies' levels are left out", "", {"Heard"}},
        {"the kind's sounds come in a pack", R"({"enemies": [{"name": "Water Tank", "packs": ["sfx-water-tank"]}]})",
         {"Heard", "Tank"}},
        {"another kind's do", R"({"enemies": [{"name": "Fire Tank", "packs": ["sfx-fire-tank"]}]})", {"Heard", "Fire"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only Fire Loop.wav is on disk, so the level named Heard is kept in each case, and the
        // other two depend on the packs. In the third case the pack belongs to Fire Tank, which
        // saves that level but not the one with Water Tank, so packs are matched by the enemy's
        // name.
        testing_support::Files files = {
            {"templates/enemies.json", R"({"enemies": [{"name": "Fire Elemental", "loop": "Fire Loop"},
                {"name": "Water Tank", "loop": "Tank Loop"}, {"name": "Fire Tank", "loop": "Fire Tank Loop"}]})"},
            {"Sfx/Fire Loop.wav", TinyWav()},
            {"Levels/a.json", R"({"Name": "Heard", "Index": 4, "EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental"]}]})"},
            {"Levels/b.json", R"({"Name": "Tank", "Index": 5, "EnemySpawnData": [{"EnemiesToSpawn": ["Water Tank"]}]})"},
            {"Levels/c.json", R"({"Name": "Fire", "Index": 6, "EnemySpawnData": [{"EnemiesToSpawn": ["Fire Tank"]}]})"},
        };
        // For the first case no packs.json is written at all, which tests a missing list and not
        // an empty one.
        if (!c.packs.empty()) files.push_back({"packs.json", c.packs});
        // Built afresh for each case, so no level or pack list carries over from the case before.
        ContentWorld content(files);
        std::set<std::string> kept;
        // Gathered in a set because this test is about which levels are kept, not about their
        // order.
        for (const auto& level : content.levels->GetLevels()) kept.insert(level->Name);
        EXPECT_EQ(kept, c.kept) << engine::Log::TakeCaptured();
    }
}

// An intro face that comes in a pack is the level's face, not replaced by the default as a missing one is.
TEST(Levels, AnIntroFaceThatComesInAPackIsKept) {
    // The first case takes its expected face from a default Level, so it still holds if the
    // default face is changed.
    const struct {
        const char* what;
        std::string packs;
        std::string face;
    } cases[] = {
        {"not on disk, no pack", "", Level{}.IntroFace},
        {"in a pack", R"({"clips": [{"folder": "Pictures", "name": "Worried", "pack": "in-play"}]})", "Worried"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Star.png makes the Pictures folder exist without a Worried picture in it, so the face
        // asked for is missing from a folder that is there.
        testing_support::Files files = {
            {"Pictures/Star.png", "not read"},
            {"Levels/a.json", R"({"Name": "A", "Index": 4, "IntroFace": "Worried", "EnemySpawnData": [{}]})"},
        };
        if (!c.packs.empty()) files.push_back({"packs.json", c.packs});
        ContentWorld content(files);
        const auto levels = content.levels->GetLevels();
        // The level must be kept in both cases: a missing face is replaced by the default, while
        // missing enemy sounds cost the whole level. The check also guards the access to the first
        // entry below.
        ASSERT_EQ(levels.size(), 1u) << engine::Log::TakeCaptured();
        EXPECT_EQ(levels[0]->IntroFace, c.face);
    }
}
