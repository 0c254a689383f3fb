// What is said and when, through the executable: short announcements in the menus and the results,
// and play alerts that come before anything else being said. Speech is paced (--paced-speech) where
// what waits and what cuts in matters, so each utterance lasts as long as saying it would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/accessibility/RecordingSpeechBackend.h"
#include "support/GameStart.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellRun;
using Texts = std::vector<std::string>;

bool Has(const Texts& said, const std::string& text) { return std::find(said.begin(), said.end(), text) != said.end(); }

class Announcements : public ::testing::Test {
protected:
    fs::path Data() const { return game.DataDir(); }
    void Save(nlohmann::json entries) {
        game.SaveAsThisBuild(std::move(entries));
    }
    Outcome Earshot(const std::string& args) { return game.Run(args); }
    testing_support::GameStart game;
};

TEST_F(Announcements, ShortAnnouncementsSayALabelAndItsStateOnly) {
    // The main menu, Down to Hats; the options (by O), whose first switch is read; Down on it.
    const char* keys = "--seconds 6 --keys 2.5:Return,3.5:Down,4:O,4.2:Return,5:Down";
    const struct {
        bool brief;
        Texts said;
    } cases[] = {
        {false, {"Play, 1 of 9", "Hats, 2 of 9", "Options, 4 of 9", "Spoken introduction, switch, on, 2 of 20",
                 "Visual spell cue, switch, on, 3 of 20"}},
        {true, {"Play", "Hats", "Options", "Spoken introduction, on", "Visual spell cue, on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brief ? "short" : "full");
        fs::remove_all(Data());
        Save({{"ShortAnnouncements", c.brief ? "True" : "False"}});
        Outcome run = Earshot(keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Texts said = run.Field("speech", "text");
        for (const auto& text : c.said) EXPECT_TRUE(Has(said, text)) << text << "\n" << testing::PrintToString(said);
    }
}

TEST_F(Announcements, TheShortAnnouncementsSwitchIsHeardAtOnceAndKept) {
    // Options, End on Back, up past Erase, Default settings and Game speed to the switch; Enter turns
    // it on, and the next control is said short.
    Outcome run = Earshot("--seconds 6 --keys 2.5:Return,3.5:O,3.7:Return,4.2:End,4.4:Up,4.6:Up,4.8:Up,5:Up,5.2:Return,5.4:Up");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Texts said = run.Field("speech", "text");
    EXPECT_TRUE(Has(said, "Short announcements, switch, off, 16 of 20")) << testing::PrintToString(said);
    EXPECT_TRUE(Has(said, "Short announcements, on"));
    EXPECT_TRUE(Has(said, "Reduce motion, off"));
    std::ifstream in(Data() / "player.json");
    EXPECT_EQ(nlohmann::json::parse(in)["entries"]["ShortAnnouncements"], "True");
}

TEST_F(Announcements, ShortResultsSayTheEssentialsThenTheFocusedButton) {
    // A practice run of Index 6 left alone: it is won, and the results are read.
    const char* keys = "--seconds 400 --keys 2.5:Return,3.5:Down,4:Return,5:Return,6:Return";
    const struct {
        bool brief;
        Texts read;   // from the results' title on
    } cases[] = {
        {false, {"Level complete: Heavy Footsteps", "Practice run: no stars, and nothing is kept.",
                 "Next level: Quickening, 1 of 3", "Restart, 2 of 3", "Back to menu, 3 of 3"}},
        {true, {"Level complete: Heavy Footsteps", "Practice run: no stars, and nothing is kept.", "Next level: Quickening"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brief ? "short" : "full");
        fs::remove_all(Data());
        Save({{"StoryModeProgress", 5}, {"LevelsTriedProgress", 5}, {"Practice", "True"},
              {"ShortAnnouncements", c.brief ? "True" : "False"}});
        Outcome run = Earshot(keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Texts said = run.Field("speech", "text");
        const auto from = std::find(said.begin(), said.end(), c.read.front());
        ASSERT_NE(from, said.end()) << testing::PrintToString(said);
        EXPECT_EQ(Texts(from, said.end()), c.read);
    }
}

// The real time of each speech line, with its text and priority.
struct Spoken {
    double at;
    std::string text, priority;
};
std::vector<Spoken> Speech(const Outcome& run) {
    std::vector<Spoken> out;
    for (const auto& line : run.Events("speech")) {
        out.push_back({line["real"].get<double>(), line["text"].get<std::string>(), line.value("priority", "")});
    }
    return out;
}

TEST_F(Announcements, APlayAlertCutsInAndTheReadOutsAskedDuringItWaitTheirTurn) {
    // Story level Index 4 left alone: its first lost life, found by a run without keys.
    Outcome quiet = Earshot("--paced-speech --seconds 40 --level 4");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    double lostAt = -1;
    int livesLeft = 0;
    for (const auto& line : quiet.Events("lives")) {
        if (line["change"].get<int>() < 0) {
            lostAt = line["real"].get<double>();
            livesLeft = line["lives"].get<int>();
            break;
        }
    }
    ASSERT_GT(lostAt, 0) << "an enemy reaches the player";
    const std::string alert = "Life lost. Lives: " + std::to_string(livesLeft);
    const double alertLength = double(alert.size()) / engine::RecordingSpeechBackend::kCharactersPerSecond;

    // The lives read-out just before the loss (still being said when it comes), then three during the alert.
    std::string keys;
    for (double t : {lostAt - 0.15, lostAt + 0.15, lostAt + 0.45, lostAt + 0.75}) {
        keys += (keys.empty() ? "" : ",") + std::to_string(t) + ":1";
    }
    Outcome run = Earshot("--paced-speech --seconds " + std::to_string(lostAt + 6) + " --level 4 --keys " + keys);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto spoken = Speech(run);
    const auto said = std::find_if(spoken.begin(), spoken.end(), [&](const Spoken& s) { return s.text == alert; });
    ASSERT_NE(said, spoken.end()) << run.output;
    EXPECT_EQ(said->priority, "alert");
    EXPECT_NEAR(said->at, lostAt, 0.02) << "the alert cut the read-out short instead of waiting";
    ASSERT_NE(said, spoken.begin());
    EXPECT_EQ(std::prev(said)->text, "Lives: " + std::to_string(livesLeft + 1)) << "a read-out was being said";

    int readOutsAfter = 0;
    for (auto it = std::next(said); it != spoken.end(); ++it) {
        if (it->text.rfind("Lives: ", 0) != 0) continue;
        ++readOutsAfter;
        EXPECT_GE(it->at, said->at + alertLength - 0.02) << "a read-out started at " << it->at << " inside the alert";
    }
    EXPECT_EQ(readOutsAfter, 3) << "each read-out asked during the alert is said after it";
}

TEST_F(Announcements, ABossShieldBreakingIsAnAlertEvenWhenItIsStruckAtOnce) {
    // The bot strikes a boss as soon as its shield is down, before the boss's cry.
    Outcome run = Earshot("--autoplay --level 13 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Field("run_ended", "result"), Texts{"victory"}) << run.output;
    int alerts = 0;
    for (const auto& s : Speech(run)) {
        if (s.text == "The shield is down!") {
            EXPECT_EQ(s.priority, "alert");
            ++alerts;
        }
    }
    EXPECT_GE(alerts, 3) << "once for each of the Principal's three breaks at least";
}

} // namespace
