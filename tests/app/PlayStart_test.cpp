// Getting into play in few presses, and playing without failing: the main menu's Continue and the
// level select's Practice switch, met as a player meets them through the executable, its speech
// read back from the trace and its store from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellRun;

// Plays the program through scripted presses to check how quickly a player gets into a level and
// what a practice run leaves behind. Save writes the store, Earshot runs the executable on it and
// returns the trace, and Saved reads the store back once the run is over. The tests then compare
// what was spoken, which intro began and what the store holds. All three methods work on the file
// named by Store, so the order is Save, run, Saved.
const std::string kVersion = engine::Application().Version();

// Matches a whole spoken text, position included: "Play" alone would not find "Play, 1 of 9".
bool Said(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

class PlayStart : public ::testing::Test {
protected:
    fs::path Store() const { return dir.Path() / "data" / "player.json"; }
    // Takes its own copy of the entries, because it adds one to them.
    void Save(nlohmann::json entries) {
        entries["BuildVersion"] = kVersion;   // no version note, no save at start
        fs::create_directories(Store().parent_path());
        std::ofstream(Store()) << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump();
    }
    nlohmann::json Saved() const {
        std::ifstream in(Store());
        // Parsing without exceptions turns a missing or broken file into a discarded value, which
        // is no object, so Saved returns null and the comparison fails instead of the test
        // throwing.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        return doc.is_object() && doc.contains("entries") ? doc["entries"] : nlohmann::json();
    }
    // Runs with the baked assets and waits for the end, so the store can be read as soon as this
    // returns.
    Outcome Earshot(const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                      testing_support::BakedAssets().string() + "' --data-dir '" +
                                                      Store().parent_path().string() + "' --trace '" + trace.string() +
                                                      "' " + args,
                                                  trace);
    }
    testing_support::TempDir dir;
};

// The level whose intro began, or "" when none did.
std::string IntroLevel(const Outcome& run) {
    // Only the first intro counts, should a run begin several.
    const auto intros = run.Field("intro", "level");
    return intros.empty() ? "" : intros.front();
}

// Each case stores some progress, leaves the splash with one press and takes the focused control
// with the next. The focus text also pins Continue to the first place.
TEST_F(PlayStart, ContinueIsTheFirstControlOnceALevelIsTriedAndStartsTheFurthestLevelForReal) {
    const struct {
        const char* what;
        nlohmann::json entries;
        const char* focus;   // said as the main menu opens
        const char* intro;   // the level two presses start
        int triedAfter;      // the level tried, as stored after the run
    } cases[] = {
        {"a level won and the next one tried, with the practice switch left on",
         {{"StoryModeProgress", 5}, {"LevelsTriedProgress", 5}, {"Practice", "True"}},
         "Continue: Level 3: Heavy Footsteps, 1 of 10", "Heavy Footsteps", 6},
        {"the story finished: the last level",
         {{"StoryModeProgress", 23}, {"LevelsTriedProgress", 23}, {"StoryModeFinishedPopUpShown", "True"},
          {"EndlessUnlockedPopUpShown", "True"}},
         "Continue: Level 20: The Final Duel, 1 of 10", "The Final Duel", 23},
        {"only the first tutorial tried", {{"LevelsTriedProgress", 1}}, "Continue: Tutorial 1: Listen, 1 of 10",
         "Tutorial 1: Listen", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture and so one folder; without this, files left by one run would
        // be there for the next.
        fs::remove_all(Store().parent_path());
        Save(c.entries);
        Outcome run = Earshot("--seconds 30 --keys 2.5:Return,4:Return");   // past the intro
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto said = run.Field("speech", "text");
        EXPECT_TRUE(Said(said, c.focus)) << testing::PrintToString(said);
        EXPECT_EQ(IntroLevel(run), c.intro) << run.output;
        // The first case carries the proof: its number goes from 5 to 6 although Practice was
        // saved as on. The other two expect the number they began with.
        EXPECT_EQ(Saved()["LevelsTriedProgress"], c.triedAfter) << "Continue never plays a practice run";
    }
}

// Nothing is saved first. Without Continue the menu has nine entries instead of ten. The three
// presses end at the level select and start no level, hence the empty intro.
TEST_F(PlayStart, AFreshPlayerHasNoContinueAndPlayStillLeadsToTheStory) {
    Outcome run = Earshot("--seconds 6 --keys 2.5:Return,4:Return,5:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto said = run.Field("speech", "text");
    EXPECT_TRUE(Said(said, "Play, 1 of 9")) << testing::PrintToString(said);
    EXPECT_TRUE(Said(said, "Tutorial 1: Listen, 1 of 3"));
    EXPECT_FALSE(std::any_of(said.begin(), said.end(), [](const std::string& s) { return s.rfind("Continue", 0) == 0; }));
    EXPECT_EQ(IntroLevel(run), "");
}

// Splash, past Continue to Play, Story: the level select, on the furthest level.
constexpr const char* kToTheLevels = "2.5:Return,3.5:Down,4:Return,5:Return";

TEST_F(PlayStart, APracticeRunLeftAloneEndsWithTheLevelsLastWaveAndKeepsNothing) {
    Save({{"StoryModeProgress", 5}, {"LevelsTriedProgress", 5}, {"Practice", "True"}});
    // Read back from the file rather than built by hand, so it includes the version entry that
    // Save adds.
    const nlohmann::json before = Saved();
    // The press at 6 starts the focused level and nothing is pressed after it, so every enemy gets
    // through unhindered.
    Outcome run = Earshot(std::string("--seconds 400 --keys ") + kToTheLevels + ",6:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(IntroLevel(run), "Heavy Footsteps");

    const auto ended = run.Events("run_ended");
    ASSERT_EQ(ended.size(), 1u) << run.output;
    EXPECT_EQ(ended[0]["result"], "victory");
    EXPECT_EQ(ended[0]["practice"], true);
    const auto overlays = run.Field("overlay", "state");
    EXPECT_FALSE(Said(overlays, "Dead"));
    // 99 is only a starting value for the minimum. If the trace held no lives lines, lost would
    // stay 0 and the check below would fail.
    int lowest = 99, lost = 0;
    for (const auto& line : run.Events("lives")) {
        lowest = std::min(lowest, line["lives"].get<int>());
        if (line["change"].get<int>() < 0) ++lost;
    }
    // Makes the next check mean something: lives must have been lost for the stop at 1 to show.
    EXPECT_GE(lost, 2) << "the enemies did reach the player";
    EXPECT_EQ(lowest, 1) << "the last life is never lost";
    EXPECT_TRUE(run.Events("stars").empty());
    EXPECT_TRUE(Said(run.Field("speech", "text"), "Practice run: no stars, and nothing is kept."));
    // Compares all the entries, so even one unrelated key written during the run would fail this.
    EXPECT_EQ(Saved(), before) << "nothing written to the store";
}

// With no Practice entry stored, the switch starts off. Down at 5.5 moves from the sixth entry to
// the seventh, which is read as off, and Enter at 6 turns it on.
TEST_F(PlayStart, ThePracticeSwitchSpeaksLikeTheOtherControlsAndIsKept) {
    Save({{"StoryModeProgress", 5}, {"LevelsTriedProgress", 5}});
    // The furthest level is the last of six; Practice comes after it, then Back.
    Outcome run = Earshot(std::string("--seconds 7 --keys ") + kToTheLevels + ",5.5:Down,6:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto said = run.Field("speech", "text");
    EXPECT_TRUE(Said(said, "Practice (nothing is kept), switch, off, 7 of 8")) << testing::PrintToString(said);
    EXPECT_TRUE(Said(said, "Practice (nothing is kept), switch, on, 7 of 8"));
    // The store keeps the switch as the text "True", not as a JSON boolean.
    EXPECT_EQ(Saved()["Practice"], "True");
}

} // namespace
