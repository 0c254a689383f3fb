/*
 * Runs the level checker over small JSON levels in a temporary folder and compares the report it
 * returns: the pass flag, the file counts and the text. The fixture supplies one unlock and one
 * hat for levels to refer to, and a test adds its level files and, where needed, the enemy and
 * clip files whose names count as known. Message checks search for a piece of the text, so they
 * pin the wording of a problem but not its place in the report.
 */
#include <gtest/gtest.h>

#include "content/LevelCheck.h"
#include "support/TempDir.h"

using earshot::CheckLevels;
using testing_support::TempDir;

namespace {
struct LevelCheckTest : ::testing::Test {
    // Must stay ahead of res, which is built from this folder's path and is destroyed before the
    // folder is.
    TempDir dir;
    engine::Resources res{dir.Path()};
    // Makes the unlock Super Spell and the hat with Id 5 the only ones that exist, so a level
    // naming another is at fault. No enemy or clip files are written here; a test that wants those
    // names checked has to add them.
    void SetUp() override {
        dir.Write("Unlocks/u.json", R"({"Name": "Super Spell"})");
        dir.Write("Wizarding Hats/h.json", R"({"Id": 5})");
    }
    // Takes the inside of a JSON object without its braces and adds one empty spawn instruction,
    // so that a level is not reported for having no waves. The body must not be empty, because a
    // comma follows it.
    std::string Level(const std::string& body) { return "{" + body + ", \"EnemySpawnData\": [{}]}"; }
};
} // namespace

TEST_F(LevelCheckTest, CleanLevelsPass) {
    dir.Write("Levels/a.json", Level(R"("Index": 1, "Unlock": "Super Spell")"));
    // The gap between index 1 and index 4 is no problem, and hat 5 comes from the fixture.
    dir.Write("Levels/b.json", Level(R"("Index": 4, "HatUnlocks": [5], "Environment": "Snow Forest")"));
    auto report = CheckLevels(res, "Levels", res);
    EXPECT_TRUE(report.Ok()) << report.text;
    EXPECT_EQ(report.files, 2);
    EXPECT_NE(report.text.find("b.json: ok"), std::string::npos);
}

TEST_F(LevelCheckTest, EveryProblemIsReportedPerFileWithItsKey) {
    dir.Write("Levels/1 bad json.json", R"({"Index": 1,)");
    dir.Write("Levels/2 wrong type.json", R"({"Index": 2, "EnemySpawnData": [{"Lanes": "Left"}]})");
    // The number at the front of each file name settles which file comes first. This one claims
    // index 3, so the blame for the duplicate falls on the file after it.
    dir.Write("Levels/3 first.json", Level(R"("Index": 3)"));
    dir.Write("Levels/4 same index.json", Level(R"("Index": 3)"));
    // One file with five separate faults shows that the checker goes on after the first one. It
    // still adds only one to the count of files with problems.
    dir.Write("Levels/5 names.json", R"({"Index": 5, "Environment": "Moon", "FogColor": "grey", "Unlock": "Nope",
        "HatUnlocks": [5, 77], "EnemySpawnData": [{"Lanes": ["Left", "middle"]}]})");
    dir.Write("Levels/6 no waves.json", R"({"Index": 6})");
    // A leading underscore marks a draft, which is checked and counted like the others but
    // labelled in the report.
    dir.Write("Levels/_7 draft.json", R"({"Index": "x"})");
    auto report = CheckLevels(res, "Levels", res);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(report.files, 7);
    // Of the seven files only 3 first.json has nothing wrong, which leaves six.
    EXPECT_EQ(report.filesWithProblems, 6) << report.text;
    for (const char* expected : {
             "1 bad json.json: not valid JSON at line 1",
             "2 wrong type.json: key \"EnemySpawnData[0].Lanes\": expected a list, found a text",
             "3 first.json: ok",
             "4 same index.json: key \"Index\": 3 is already used by 3 first.json",
             "5 names.json: key \"Environment\": \"Moon\" is no environment scene",
             "5 names.json: key \"FogColor\": \"grey\" is no HTML colour",
             "5 names.json: key \"Unlock\": no unlock is named \"Nope\"",
             "5 names.json: key \"HatUnlocks[1]\": no hat has the Id 77",
             "5 names.json: key \"EnemySpawnData[0].Lanes[1]\": \"middle\" is no lane",
             "6 no waves.json: key \"EnemySpawnData\": no spawn instructions",
             "_7 draft.json (draft): key \"Index\": expected a whole number, found a text",
             "7 level files, 6 with problems",
         })
        EXPECT_NE(report.text.find(expected), std::string::npos) << expected << "\n" << report.text;
    // List positions count from zero, so entry 0 is the existing hat 5 and entry 1 is the unknown
    // 77.
    EXPECT_EQ(report.text.find("HatUnlocks[0]"), std::string::npos) << "hat 5 exists";
}

TEST_F(LevelCheckTest, AnEmptyFolderIsAProblem) {
    // No level was written, so the Levels folder does not even exist. Zero files must not pass as
    // zero problems.
    auto report = CheckLevels(res, "Levels", res);
    EXPECT_FALSE(report.Ok());
    EXPECT_NE(report.text.find("no level files found"), std::string::npos);
}

TEST_F(LevelCheckTest, NamesOfEnemiesVoiceLinesMusicAndAmbienceMustExist) {
    dir.Write("templates/enemies.json", R"({"enemies": [{"name": "Fire Elemental"}, {"name": "Water Tank"}]})");
    for (const char* clip : {"Voice Lines/Hello.wav", "Music/Level 1.ogg", "Ambience/Caves.ogg", "Ambience/Wind.ogg"})
        dir.Write(clip, "not decoded: the check only reads names");
    // An empty voice line and an empty list of enemies are allowed and must not be looked up as
    // names.
    dir.Write("Levels/a good.json", R"({"Index": 4, "Music": "Level 1", "IntroVoiceLines": ["Hello"],
        "OutroVoiceLines": [""], "EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental", "Water Tank"],
        "StartVoiceLine": "Hello"}, {"EnemiesToSpawn": []}]})");
    // This level sets no Ambience, so its environment's name is looked up as the ambience, and the
    // problem is reported under the Environment key. Forest has no clip in the Ambience folder.
    dir.Write("Levels/b bad.json", R"({"Index": 5, "Music": "Levle 1", "Environment": "Forest",
        "IntroVoiceLines": ["Helo"], "OutroVoiceLines": ["Bye"],
        "EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental", "Fire Trickster"], "EndVoiceLine": "Later",
        "RepeatUntilBeaten": true, "RetryVoiceLine": "Again"}]})");
    // Here the ambience is named outright, so the problem is reported under Ambience instead.
    dir.Write("Levels/c ambience.json", R"({"Index": 6, "Ambience": "Rain", "EnemySpawnData": [{"EnemiesToSpawn": ["Water Tank"]}]})");
    auto report = CheckLevels(res, "Levels", res);
    EXPECT_EQ(report.filesWithProblems, 2) << report.text;
    for (const char* expected : {
             "a good.json: ok",
             "b bad.json: key \"Music\": no music track is named \"Levle 1\"",
             "b bad.json: key \"Environment\": no ambience is named \"Forest\"",
             "b bad.json: key \"IntroVoiceLines[0]\": no voice line is named \"Helo\"",
             "b bad.json: key \"OutroVoiceLines[0]\": no voice line is named \"Bye\"",
             "b bad.json: key \"EnemySpawnData[0].EnemiesToSpawn[1]\": no enemy is named \"Fire Trickster\"",
             "b bad.json: key \"EnemySpawnData[0].EndVoiceLine\": no voice line is named \"Later\"",
             "b bad.json: key \"EnemySpawnData[0].RetryVoiceLine\": no voice line is named \"Again\"",
             "c ambience.json: key \"Ambience\": no ambience is named \"Rain\"",
         })
        EXPECT_NE(report.text.find(expected), std::string::npos) << expected << "\n" << report.text;
    EXPECT_EQ(report.text.find("a good.json: key"), std::string::npos) << report.text;
}

TEST_F(LevelCheckTest, WithoutTheBakedFoldersNamesAreNotCheckedAndTheReportSaysSo) {
    // With no enemy file and no clip folders there is nothing to compare these names with, so they
    // pass, and the report lists the kinds of name it could not check.
    dir.Write("Levels/a.json", R"({"Index": 4, "Music": "Anything", "EnemySpawnData": [{"EnemiesToSpawn": ["Anyone"]}]})");
    auto report = CheckLevels(res, "Levels", res);
    EXPECT_TRUE(report.Ok()) << report.text;
    EXPECT_NE(report.text.find("has no enemy, voice-line, music, ambience names"), std::string::npos) << report.text;
}
