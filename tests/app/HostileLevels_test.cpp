// Hostile level files against the real executable: for each, what `earshot levels check` says and
// what a headless run by the bot does with it. A level the game cannot play is never offered (the
// run cannot select it, and the log says why); one it can play has its bad values clamped with a
// warning naming the file and key, and the run ends, won or lost, within the time its waves need.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::BakedAssets;
using testing_support::RunShell;
using testing_support::TempDir;

namespace {

// Builds a table of cases, each a JSON patch on one small playable level plus the message it must
// provoke, and runs the real program twice on each. The fixture lays out a private asset folder of
// links to the baked assets with the patched level in it. The test then runs the level check and a
// headless game on that folder, and looks for the same message in both outputs. What the game run
// must do after that depends on the case's outcome. Two plain tests at the end cover the menus
// when no enemy can be read, and the shipped levels.
constexpr const char* LEVEL_FILE = "Hostile.json";

// One fire elemental down the left lane: the bot wins it in a few seconds.
nlohmann::json BaseLevel() {
    // Patches are merged into this, and a merge patch replaces an array whole. A case that touches
    // "EnemySpawnData" therefore has to restate the wave, not just the key it changes.
    return nlohmann::json::parse(R"({"Name": "Hostile", "Index": 4,
        "EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental"], "Lanes": ["Left"]}]})");
}

// Either way the check must report a problem and exit with 1. The two differ in what the game run
// must do: fail to find the level, or play it to a result within the bound.
enum class Outcome { LeftOut, Plays };

// One row of the table. Empty content strings mean that the baked templates and sounds are used as
// they are.
struct HostileCase {
    // Also the suffix of the test's name, so it has to be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name = "";
    // A null in the patch deletes the key, which is how the cases with a missing "Index" or
    // "EnemySpawnData" are made; "{}" leaves the base level as it is.
    std::string patch;            // merged into the base level (JSON merge patch)
    // Matched as a plain substring, so it may stop short where the rest of the message is not
    // pinned down, as in the damaged loop's case.
    std::string says;             // in the check's report and in the game's log, after "key ..."
    Outcome outcome = Outcome::LeftOut;
    double maxGameSeconds = 0;    // Plays: the run ends by then (intro, waits, the enemy's walk)
    // Content beside the level: another templates/enemies.json, a clip in "Sfx".
    std::string templates;
    // The bytes are a std::string because they may hold zeros; they are written only when the file
    // name is not empty.
    std::string sfxFile, sfxBytes;
};

// gtest names a failing case by this, not by its (long) bytes.
[[maybe_unused]] void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Leaves maxGameSeconds at 0, which the test does not read for this outcome because it returns
// before the report is opened.
HostileCase LeftOut(const char* name, std::string patch, std::string says) {
    HostileCase c;
    c.name = name;
    c.patch = std::move(patch);
    c.says = std::move(says);
    c.outcome = Outcome::LeftOut;
    return c;
}

// Fills the shared fields through LeftOut, then overrides the outcome and adds the time bound.
HostileCase Plays(const char* name, std::string patch, std::string says, double maxGameSeconds) {
    HostileCase c = LeftOut(name, std::move(patch), std::move(says));
    c.outcome = Outcome::Plays;
    c.maxGameSeconds = maxGameSeconds;
    return c;
}

// Wraps a finished case and returns it with its content added, so it combines with either maker.
// Passing no sound file leaves "Sfx" linked whole.
HostileCase WithContent(HostileCase c, std::string templates, std::string sfxFile = "", std::string sfxBytes = "") {
    c.templates = std::move(templates);
    c.sfxFile = std::move(sfxFile);
    c.sfxBytes = std::move(sfxBytes);
    return c;
}

// The shipped fire elemental heard by another loop.
std::string FireElementalHeardBy(const std::string& loop) {
    // This is read while the case list is built, when gtest registers the parameterised tests and
    // before a test body runs.
    std::ifstream in(BakedAssets() / "templates" / "enemies.json");
    auto doc = nlohmann::json::parse(in);
    for (auto& e : doc["enemies"]) {
        // Only the loop's name changes, so what the case reports comes from the sound and not from
        // some other difference in the enemy.
        if (e["name"] == "Fire Elemental") e["loop"] = loop;
    }
    return doc.dump();
}

// The run's intro and outro around one elemental's walk and the bot's answer, with room to spare.
constexpr double ONE_ENEMY_SECONDS = 60.0;

// Evaluated once for the whole table. Each playable case has exactly one enemy in one wave, and
// the test relies on this when it counts defeated enemies after a win.
std::vector<HostileCase> Cases() {
    // The object's closing brace is left off on purpose: the lambda below adds one more key and
    // then closes it.
    const std::string wave = R"({"EnemiesToSpawn": ["Fire Elemental"], "Lanes": ["Left"])";
    // For example, the extra text "WaitTime": -3 gives one wave with the fire elemental, the left
    // lane and that wait, closed by the brace, bracket and brace at the end.
    auto waves = [&](const std::string& extra) { return R"({"EnemySpawnData": [)" + wave + ", " + extra + "}]}"; };
    // Time bounds follow the clamped value, not the one in the file: a wait of 1e30 becomes 120,
    // so its run gets 120 + 60 = 180 seconds, and a multiplier of 0 becomes 0.25, so the walk may
    // take four times as long and the run gets 4 * 60 = 240. The damaged clip is built with an
    // explicit length of 16 because its zero bytes would otherwise end the string early.
    return {
        LeftOut("UnknownEnemy", R"({"EnemySpawnData": [{"EnemiesToSpawn": ["Nope Elemental"]}]})",
         R"(key "EnemySpawnData[0].EnemiesToSpawn[0]": no enemy is named "Nope Elemental")"),
        LeftOut("PathLikeEnemy", R"({"EnemySpawnData": [{"EnemiesToSpawn": ["../templates/enemies"]}]})",
         R"(key "EnemySpawnData[0].EnemiesToSpawn[0]": no enemy is named "../templates/enemies")"),
        WithContent(LeftOut("BrokenTemplates", "{}", R"(key "EnemySpawnData": no enemy can be spawned: )"), "{\"enemies\": ["),
        LeftOut("NoWaves", R"({"EnemySpawnData": []})", R"(key "EnemySpawnData": no spawn instructions)"),
        LeftOut("MissingWaves", R"({"EnemySpawnData": null})", R"(key "EnemySpawnData": no spawn instructions)"),
        LeftOut("OnlyPauses", R"({"EnemySpawnData": [{"EnemiesToSpawn": [], "WaitTime": 2}]})",
         R"(key "EnemySpawnData": no instruction spawns an enemy)"),
        LeftOut("NoIndex", R"({"Index": null})", R"(key "Index": missing)"),
        LeftOut("EndlessIndex", R"({"Index": 88888888})", R"(key "Index": 88888888 is the endless challenge's index)"),
        WithContent(LeftOut("SilentEnemy", "{}",
                            R"(: the enemy "Fire Elemental" would be silent: its sound "Nope Loop" is not in the "Sfx" folder)"),
                    FireElementalHeardBy("Nope Loop")),
        WithContent(LeftOut("DamagedLoop", "{}", R"(: the enemy "Fire Elemental" would be silent: its sound )"),
                    FireElementalHeardBy("Damaged Loop"), "Damaged Loop.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16)),
        Plays("NoLives", R"({"PlayerLives": 0})", R"(key "PlayerLives": 0 is outside 1 to 10; 1 is used)", ONE_ENEMY_SECONDS),
        Plays("NegativeLives", R"({"PlayerLives": -4})", R"(key "PlayerLives": -4 is outside 1 to 10; 1 is used)", ONE_ENEMY_SECONDS),
        Plays("EndlessWait", waves(R"("WaitTime": 1e30)"),
         R"(key "EnemySpawnData[0].WaitTime": 1e+30 is outside 0 to 120; 120 is used)", 120 + ONE_ENEMY_SECONDS),
        Plays("NegativeWait", waves(R"("WaitTime": -3)"), R"(key "EnemySpawnData[0].WaitTime": -3 is outside 0 to 120; 0 is used)", ONE_ENEMY_SECONDS),
        Plays("NegativeSpawnDistance", waves(R"("SpawnDistance": -1)"),
         R"(key "EnemySpawnData[0].SpawnDistance": -1 is outside 0.1 to 1; 0.1 is used)", ONE_ENEMY_SECONDS),
        Plays("HugeSpawnDistance", waves(R"("SpawnDistance": 1e9)"),
         R"(key "EnemySpawnData[0].SpawnDistance": 1e+09 is outside 0.1 to 1; 1 is used)", ONE_ENEMY_SECONDS),
        Plays("StillDifficulty", waves(R"("DifficultyMultiplier": 0)"),
         R"(key "EnemySpawnData[0].DifficultyMultiplier": 0 is outside 0.25 to 4; 0.25 is used)", 4 * ONE_ENEMY_SECONDS),
        Plays("NegativeDifficulty", waves(R"("DifficultyMultiplier": -2)"),
         R"(key "EnemySpawnData[0].DifficultyMultiplier": -2 is outside 0.25 to 4; 0.25 is used)", 4 * ONE_ENEMY_SECONDS),
        Plays("HugeDifficulty", waves(R"("DifficultyMultiplier": 1e30)"),
         R"(key "EnemySpawnData[0].DifficultyMultiplier": 1e+30 is outside 0.25 to 4; 4 is used)", ONE_ENEMY_SECONDS),
        Plays("NoFog", R"({"FogDistance": 0})", R"(key "FogDistance": 0 is outside 1 to 500; 1 is used)", ONE_ENEMY_SECONDS),
        Plays("NegativeFog", R"({"FogDistance": -25})", R"(key "FogDistance": -25 is outside 1 to 500; 1 is used)", ONE_ENEMY_SECONDS),
        Plays("MisspeltLane", R"({"EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental"], "Lanes": ["Middel"]}]})",
         R"(key "EnemySpawnData[0].Lanes[0]": "Middel" is no lane (Left, Middle or Right); the middle is used)", ONE_ENEMY_SECONDS),
        Plays("NoLanes", R"({"EnemySpawnData": [{"EnemiesToSpawn": ["Fire Elemental"], "Lanes": []}]})",
         R"(key "EnemySpawnData[0].Lanes": no lane is named; its enemies come down the middle)", ONE_ENEMY_SECONDS),
        Plays("HugeName", R"({"Name": ")" + std::string(100000, 'a') + "\"}",
         R"(key "Name": 100000 characters is longer than 120; it is cut there)", ONE_ENEMY_SECONDS),
        Plays("FaceOutsidePictures", R"({"IntroFace": "../Sfx/Fire Loop"})",
         R"(key "IntroFace": "../Sfx/Fire Loop" is no picture of the "Pictures" folder; "Zadavozir Smiling" is shown)", ONE_ENEMY_SECONDS),
        Plays("TypoKey", R"({"PlayerLive": 1})", R"(key "PlayerLive": the game reads no such key (letter case matters); it is ignored)", ONE_ENEMY_SECONDS),
    };
}

// Each case gets a fixture of its own, so the folders and the level of one case do not reach
// another.
class HostileLevel : public ::testing::TestWithParam<HostileCase> {
protected:
    // A copy of the baked assets (linked, not copied) with the case's level as the only one.
    void SetUp() override {
        const HostileCase& c = GetParam();
        assets = dir.Path() / "assets";
        // This creates the asset folder itself as well, which has to exist before links can be put
        // in it.
        fs::create_directories(assets / "Levels");
        for (const auto& entry : fs::directory_iterator(BakedAssets())) {
            const std::string name = entry.path().filename().string();
            // "Levels" stays a real folder so that the case's level is alone in it. "Sfx" is
            // skipped only when a clip is to be added, since writing into a linked folder would
            // put the clip among the baked assets.
            if (name == "Levels" || (name == "Sfx" && !c.sfxFile.empty())) continue;
            // The target is made absolute because a relative one would be resolved from the folder
            // that holds the link.
            fs::create_directory_symlink(fs::absolute(entry.path()), assets / name);
        }
        // Here "Sfx" becomes a real folder with one link per baked clip, so the other sounds are
        // still found beside the added one.
        if (!c.sfxFile.empty()) {
            fs::create_directories(assets / "Sfx");
            for (const auto& clip : fs::directory_iterator(BakedAssets() / "Sfx"))
                fs::create_symlink(fs::absolute(clip.path()), assets / "Sfx" / clip.path().filename());
            dir.Write("assets/Sfx/" + c.sfxFile, c.sfxBytes);
        }
        if (!c.templates.empty()) {
            // The loop above has already linked "templates". Removing the link leaves its target
            // alone and frees the name for a real folder.
            fs::remove(assets / "templates");
            fs::create_directories(assets / "templates");
            for (const auto& t : fs::directory_iterator(BakedAssets() / "templates"))
                fs::create_symlink(fs::absolute(t.path()), assets / "templates" / t.path().filename());
            // The link has to go before the new file is written: a write through it would reach
            // the baked enemies.json.
            fs::remove(assets / "templates" / "enemies.json");
            dir.Write("assets/templates/enemies.json", c.templates);
        }
        nlohmann::json level = BaseLevel();
        level.merge_patch(nlohmann::json::parse(c.patch));
        dir.Write(fs::path("assets/Levels") / LEVEL_FILE, level.dump());
        // When the patch has deleted "Index", the run asks for level 0, which must not be found
        // either.
        index = level.contains("Index") ? level["Index"].get<int>() : 0;
    }

    // Lets a path with spaces pass through the shell as one argument; the path itself must hold no
    // single quote.
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

    TempDir dir;
    fs::path assets;
    // What the run passes to --level, taken from the patched level so that it follows a case that
    // changes the index.
    int index = 0;
};

TEST_P(HostileLevel, TheCheckNamesItAndTheGameLeavesItOutOrPlaysItToAnEnd) {
    const HostileCase& c = GetParam();
    const std::string exe = Quoted(EARSHOT_EXECUTABLE);

    // The check gets the same asset folder as the game, since some cases are broken by the
    // templates or sounds and not by the level file.
    const auto check = RunShell(exe + " levels check " + Quoted(assets / "Levels") + " --assets " + Quoted(assets));
    // A value that is merely clamped counts as a problem too, so 1 is expected for both outcomes.
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(std::string(LEVEL_FILE) + ": "), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(c.says), std::string::npos) << c.says << "\n" << check.output;
    if (c.outcome == Outcome::LeftOut) {
        // The check says "would be" where the game's log says "is", so each wording is looked for
        // in its own output.
        EXPECT_NE(check.output.find("(this level would be left out)"), std::string::npos) << check.output;
    }
    EXPECT_NE(check.output.find("1 level file, 1 with problems"), std::string::npos) << check.output;

    const fs::path report = dir.Path() / "report.json";
    // The 2000 seconds allowed are far above the largest bound in the table, 240, so the bound is
    // what a slow run fails on. The data folder lies in the case's own temporary folder, so no
    // stored progress comes in from elsewhere.
    const auto run = RunShell(exe + " --headless --autoplay --seed 3 --seconds 2000 --assets " + Quoted(assets) +
                              " --data-dir " + Quoted(dir.Path() / "data") + " --level " + std::to_string(index) +
                              " --report " + Quoted(report));
    EXPECT_NE(run.output.find(c.says), std::string::npos) << "the log names file and key: " << c.says << "\n"
                                                          << run.output.substr(0, 4000);
    // A level left out has no run to judge, so this branch ends the test before the report is
    // read.
    if (c.outcome == Outcome::LeftOut) {
        EXPECT_NE(run.output.find(std::string(LEVEL_FILE) + ": "), std::string::npos);
        EXPECT_NE(run.output.find("(this level is left out)"), std::string::npos) << run.output.substr(0, 4000);
        EXPECT_NE(run.exitCode, 0) << "the level is not there to start";
        EXPECT_NE(run.output.find("Could not find level with index"), std::string::npos) << run.output.substr(0, 4000);
        return;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    std::ifstream in(report);
    // Stops here when the file cannot be opened, because parsing an unreadable stream would throw
    // and hide the run's output.
    ASSERT_TRUE(in) << "no report\n" << run.output.substr(0, 4000);
    const auto r = nlohmann::json::parse(in);
    const std::string result = r["result"];
    EXPECT_TRUE(result == "won" || result == "lost") << r.dump(2);
    EXPECT_LE(r["gameSeconds"].get<double>(), c.maxGameSeconds) << r.dump(2);
    // With "PlayerLives" 0 clamped to 1, a clean win gives 1 + 0 and a defeat 0 + 1; a run started
    // with no lives would give 0.
    EXPECT_GE(r["livesLeft"].get<int>() + r["livesLost"].get<int>(), 1) << "a run starts with a life to lose";
    if (result == "won") {
        EXPECT_EQ(r["enemiesDefeated"], 1) << r.dump(2);
    }
}

// The generator replaces gtest's numbering with the case names, so a single case can be picked by
// name in a filter.
INSTANTIATE_TEST_SUITE_P(Cases, HostileLevel, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A broken enemy list leaves every story level out: the menus still work, the level select says
// there is nothing to play instead of listing nothing, with the way back focused, and the endless
// challenge (open by the progress) is unavailable, saying why, rather than a run that spawns nothing.
TEST(HostileLevel, WithNoEnemyReadTheMenusSayThereIsNothingToPlay) {
    // A plain TEST does not use the fixture class of the same name, so the asset folder is laid
    // out by hand here. "Levels" is linked this time: the shipped levels are the ones to be left
    // out.
    TempDir dir;
    const fs::path assets = dir.Path() / "assets";
    fs::create_directories(assets / "templates");
    for (const auto& entry : fs::directory_iterator(BakedAssets())) {
        if (entry.path().filename() != "templates")
            fs::create_directory_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
    }
    for (const auto& t : fs::directory_iterator(BakedAssets() / "templates")) {
        // Leaving enemies.json unlinked means that the write below creates a new file and does not
        // follow a link to the baked one.
        if (t.path().filename() != "enemies.json")
            fs::create_symlink(fs::absolute(t.path()), assets / "templates" / t.path().filename());
    }
    dir.Write("assets/templates/enemies.json", "{\"enemies\": [");
    nlohmann::json entries = {{"StoryModeProgress", 23}, {"LevelsTriedProgress", 23}};
    // The timed key presses of this run are all meant for menus, with none to spare for closing a
    // pop-up.
    for (const char* shown : {"EndlessUnlockedPopUpShown", "EndlessMenuPopUpShown", "StoryModeFinishedPopUpShown",
                              "MusicRoomPopUpShown", "VolumePopUpShown"})
        entries[shown] = "True";
    dir.Write("data/player.json", nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump());
    const fs::path trace = dir.Path() / "trace.jsonl";
    // Splash, Play, Story; Enter on what the page focuses, then down to Endless and Enter on it.
    const auto run = testing_support::RunShellWithTrace(
        "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --assets '" + assets.string() + "' --data-dir '" +
            (dir.Path() / "data").string() + "' --trace '" + trace.string() +
            "' --seconds 11 --keys 2.5:Return,4:Return,5:Return,7:Return,8:Down,9:Return",
        trace);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    EXPECT_NE(run.output.find("(this level is left out)"), std::string::npos) << run.output.substr(0, 4000);
    const auto said = run.Field("speech", "text");
    // Gives the position of the first exact match, or said.size() when there is none, so "less
    // than the size" means that the text was spoken.
    auto at = [&said](const std::string& text) { return std::find(said.begin(), said.end(), text) - said.begin(); };
    const auto page = at("Story levels. No story level could be read, so there is nothing to play yet. "
                         "The game's log names the files at fault.");
    ASSERT_LT(page, static_cast<long>(said.size())) << "the page says why it is empty: " << run.output.substr(0, 4000);
    // Guards the two reads below. They look at the very next lines, so anything else spoken in
    // between fails the test.
    ASSERT_LT(page + 2, static_cast<long>(said.size()));
    EXPECT_EQ(said[page + 1], "Back, 1 of 1") << "the way back is focused";
    EXPECT_EQ(said[page + 2], "Game mode") << "and Enter takes it";
    const std::string endless = "Endless, unavailable, 2 of 3. No enemy could be read, so it cannot start. "
                                "The game's log says why.";
    // Down at 8 seconds gives the first and Return at 9 the second; the run lasts until 11, which
    // leaves time for both to be traced.
    EXPECT_GE(std::count(said.begin(), said.end(), endless), 2) << "said on reaching it and on pressing it";
    // rfind with position 0 tests for a prefix, so an opening line counts however it goes on.
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& s) { return s.rfind("Endless challenge", 0) == 0; }), 0)
        << "the challenge never opens";
}

// The shipped story passes its own check.
TEST(HostileLevel, TheShippedLevelsHaveNoProblems) {
    const auto check = RunShell("'" + std::string(EARSHOT_EXECUTABLE) + "' levels check");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The leading space matters: without it, "10 with problems" would match as well.
    EXPECT_NE(check.output.find(" 0 with problems"), std::string::npos) << check.output;
}

} // namespace
