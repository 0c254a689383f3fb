// The menus as a player who cannot see them goes through them, by keys and ear alone: the
// executable run with --keys, what was said read back from its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace {

using Outcome = testing_support::ShellRun;
using Texts = std::vector<std::string>;

// Each test gets its own temporary directory, so no settings or progress pass from one test to
// another. Within a test the data directory is shared: a start finds what Save wrote last and
// whatever an earlier start left there, which is why tests that loop over cases save again before
// each run.
class MenuByEar : public ::testing::Test {
protected:
    // Must come before Earshot. The file is rewritten whole, so the entries of an earlier case do
    // not linger; a test that never calls this starts without stored settings.
    void Save(const nlohmann::json& entries) {
        std::filesystem::create_directories(dir.Path() / "data");
        std::ofstream(dir.Path() / "data" / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump();
    }
    // The menu opens at about 3 s: the splash is left with Enter at 2.5 s.
    Outcome Earshot(const std::string& seconds, const std::string& keys) {
        const auto trace = dir.Path() / "trace.jsonl";
        // The keys are joined on after a comma, so they can't be empty and must not begin with a
        // comma. Times count from the start of the run, so seconds must reach past the last key
        // with room for its speech.
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                      EARSHOT_SOURCE_DIR + "/assets' --data-dir '" +
                                                      (dir.Path() / "data").string() + "' --trace '" + trace.string() +
                                                      "' --seconds " + seconds + " --keys 2.5:Return," + keys,
                                                  trace);
    }
    testing_support::TempDir dir;
};

// What was said from a moment on, and of which kind ("announcement", "element"; empty: any).
Texts SaidFrom(const Outcome& run, double from, const std::string& kind = "") {
    Texts out;
    for (const auto& line : run.Events("speech")) {
        // A text said exactly at the given moment is kept. Callers pick a moment just before the
        // key whose effect they want, so that speech from earlier keys drops out.
        if (line["real"].get<double>() < from) continue;
        if (!kind.empty() && line["kind"] != kind) continue;
        out.push_back(line["text"].get<std::string>());
    }
    return out;
}

// The whole text must match here, position and all, as in "Back, 1 of 1"; AnyContains is for texts
// known only in part.
bool Has(const Texts& texts, const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
bool AnyContains(const Texts& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

std::string Asset(const std::string& relative) {
    // A file that can't be opened gives an empty string, not an error, so callers that need its
    // lines assert that there are some.
    std::ifstream in(std::string(EARSHOT_SOURCE_DIR) + "/assets/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
// Only the end is trimmed. The carriage return matters because getline leaves it on the lines of a
// file with Windows line ends.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}
Texts NonBlankLines(const std::string& text) {
    Texts out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (Trimmed(line).empty()) continue;
        out.push_back(Trimmed(line));
    }
    return out;
}

// ---------------------------------------------------------------- every text can be heard

TEST_F(MenuByEar, EveryTextOfAPageIsReachedByTabAndThoseThatMatterAreSaidWithItsTitle) {
    // Read from the shipped asset, so rewording the description does not break the test.
    const auto capDescription =
        nlohmann::json::parse(Asset("Wizarding Hats/0000 Apprentice Cap.json"))["Description"].get<std::string>();
    // Every entry of the folder counts, whatever its kind, so the expected total holds only while
    // the folder has one entry for each hat.
    const auto hats = std::distance(std::filesystem::directory_iterator(std::string(EARSHOT_SOURCE_DIR) + "/assets/Wizarding Hats"),
                                    std::filesystem::directory_iterator{});
    const std::string hatCount = "1 of " + std::to_string(hats) + " hats unlocked";
    struct Case {
        const char* page;
        nlohmann::json saved;
        std::string open;         // the keys that open it from the main menu
        Texts withTitle;          // parts of the page's opening announcement
        Texts byTab;              // parts of texts Tab reaches
    };
    const std::vector<Case> cases{
        {"Hats", nlohmann::json::object(), "3.5:H,3.7:Return", {"Hats. Apprentice Cap. ", capDescription, hatCount},
         {capDescription, hatCount, "Apprentice Cap"}},
        {"Endless challenge",
         {{"StoryModeProgress", 12}, {"HiScore", 4321}, {"EndlessMenuPopUpShown", "True"}, {"EndlessUnlockedPopUpShown", "True"}},
         "3.5:Return,3.7:Down,3.9:Return", {"High score: "}, {"High score: "}},
        {"Story levels", {{"StoryModeProgress", 5}, {"LEVEL 4 STAR RATING", 7}}, "3.5:Return,3.7:Return",
         {"3 of 60 stars earned"}, {"3 of 60 stars earned"}},
        {"About", nlohmann::json::object(), "3.5:A,3.7:Return", {"Version: "}, {"Version: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Save(c.saved);
        std::string tabs;
        // Gives ",4.2:Tab" up to ",4.8:Tab", each with the comma that joins it to the opening
        // keys. The digit is pasted on as text, so more than eight Tabs would yield "4.10", a time
        // before the first of them.
        for (int i = 0; i < 7; ++i) tabs += ",4." + std::to_string(2 + i) + ":Tab";
        Outcome run = Earshot("5", c.open + tabs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::string opening;
        for (const auto& t : SaidFrom(run, 3.4, "announcement")) {
            // The last announcement that begins with the page's title wins. If there is none,
            // opening stays empty and each expected part fails below.
            if (t.rfind(c.page, 0) == 0) opening = t;
        }
        for (const auto& part : c.withTitle) EXPECT_NE(opening.find(part), std::string::npos) << part << " in: " << opening;
        // Starts between the opening keys and the first Tab at 4.2 s, so what the page said on
        // opening can't pass for a text reached by Tab.
        const Texts tabbed = SaidFrom(run, 4.15, "element");
        for (const auto& part : c.byTab) EXPECT_TRUE(AnyContains(tabbed, part)) << part << " in: " << testing::PrintToString(tabbed);
    }
}

TEST_F(MenuByEar, TheReadingPagesAreReadAgainBackwardsAndLineByLine) {
    // Instructions: Show more, Up reads the panel again, Previous goes back a panel.
    const Texts panel1 = NonBlankLines(Asset("Instructions/01 Listen.txt"));
    const Texts panel2 = NonBlankLines(Asset("Instructions/02 Two swipes.txt"));
    ASSERT_FALSE(panel1.empty());
    ASSERT_FALSE(panel2.empty());
    // From 3.7 s on, each of the eight keys brings one element: opening reads panel 1, Down
    // reaches Show more, Enter reads panel 2, Down and Up leave it and read it again, two Downs
    // reach Previous, and Enter reads panel 1.
    Outcome instructions = Earshot("6", "3.5:I,3.7:Return,4.0:Down,4.2:Return,4.5:Down,4.7:Up,4.9:Down,5.1:Down,5.3:Return");
    ASSERT_EQ(instructions.exitCode, 0) << instructions.output;
    Texts said = SaidFrom(instructions, 3.6, "element");
    // Panels are compared by their first 30 bytes, since only the first line of the file is at
    // hand to compare with. The button texts are shorter than that and stay whole.
    for (auto& t : said) t = t.substr(0, 30);
    const std::string p1 = panel1.front().substr(0, 30), p2 = panel2.front().substr(0, 30);
    EXPECT_EQ(said, (Texts{p1, "Show more, 1 of 3", p2, "Show more, 1 of 3", p2, "Show more, 1 of 3",
                           "Previous, 2 of 3", p1}));

    // Credits: the arrows go through the credits a line at a time, both ways.
    const Texts lines = NonBlankLines(Asset("Texts/Credits.txt"));
    // The expectation below indexes the first three lines.
    ASSERT_GE(lines.size(), 3u);
    Outcome credits = Earshot("5", "3.5:C,3.7:Return,4.0:Down,4.2:Down,4.4:Up");
    ASSERT_EQ(credits.exitCode, 0) << credits.output;
    EXPECT_EQ(SaidFrom(credits, 3.6, "element"), (Texts{lines[0], lines[1], lines[2], lines[1]}));

    // About: Up from Back reads the text just read again.
    Outcome about = Earshot("5", "3.5:A,3.7:Return,4.2:Down,4.4:Up");
    ASSERT_EQ(about.exitCode, 0) << about.output;
    const Texts aboutSaid = SaidFrom(about, 3.6, "element");
    // Opening, Down and Up give one element each; the count is asserted because the checks below
    // index all three.
    ASSERT_EQ(aboutSaid.size(), 3u) << testing::PrintToString(aboutSaid);
    EXPECT_EQ(aboutSaid[1], "Back, 1 of 1");
    EXPECT_EQ(aboutSaid[2], aboutSaid[0]);
    EXPECT_NE(aboutSaid[0].find(Trimmed(NonBlankLines(Asset("About/01 The game.txt")).front())), std::string::npos);
}

// ---------------------------------------------------------------- the way back

TEST_F(MenuByEar, GoingBackLandsOnTheControlThePageWasLeftFrom) {
    struct Case {
        const char* what;
        nlohmann::json saved;
        std::string keys;
        Texts last;   // the last things said, in order
    };
    // Each Escape should say the page's title and then the control it was left from, so the case
    // with two Escapes expects four texts.
    const std::vector<Case> cases{
        {"a page opened from the main menu", nlohmann::json::object(), "3.5:O,3.7:Return,4.2:Escape",
         {"Main menu", "Options, 4 of 9"}},
        {"two pages deep, one page at a time",
         {{"StoryModeProgress", 12}, {"EndlessMenuPopUpShown", "True"}, {"EndlessUnlockedPopUpShown", "True"}},
         "3.5:Return,3.7:Down,3.9:Return,4.2:Escape,4.5:Escape", {"Game mode", "Endless, 2 of 3", "Main menu", "Play, 1 of 9"}},
        {"a pop-up closed", nlohmann::json::object(), "3.5:O,3.7:Return,3.9:E,4.1:Return,4.8:Escape",
         {"Options", "Erase all progress, 19 of 20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Save(c.saved);
        Outcome run = Earshot("5.2", c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Texts said = SaidFrom(run, 3.4);
        ASSERT_GE(said.size(), c.last.size());
        // Only the tail is compared, so speech on the way in is free to change. The size check
        // above keeps the iterator from going before the beginning.
        EXPECT_EQ(Texts(said.end() - static_cast<long>(c.last.size()), said.end()), c.last) << testing::PrintToString(said);
    }
}

TEST_F(MenuByEar, TheMutedMusicPopUpIsReadAloneAndClosedLeavesTheFocusOnTheMenu) {
    Save({{"MusicVolume", 0.0}});
    Outcome run = Earshot("6.5", "3.5:O,3.7:Return,4.2:Escape,5.5:Return,6:Down");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Texts whileOpen;
    for (const auto& line : run.Events("speech")) {
        const double at = line["real"].get<double>();
        // The window lies between the Escape at 4.2 s that leaves Options and the Enter at 5.5 s
        // that closes the pop-up.
        if (at >= 4.1 && at < 5.4) whileOpen.push_back(line["text"].get<std::string>());
    }
    ASSERT_FALSE(whileOpen.empty());
    EXPECT_EQ(whileOpen.front(), "The music is muted");
    EXPECT_FALSE(Has(whileOpen, "Main menu")) << "the main menu waits for the pop-up: " << testing::PrintToString(whileOpen);
    // The full list is compared, so nothing of the pop-up may be said again. Down moving from 4 to
    // 5 shows that the focus really is on Options, not merely announced there.
    EXPECT_EQ(SaidFrom(run, 5.4), (Texts{"Main menu", "Options, 4 of 9", "Instructions, 5 of 9"}));
}

// ---------------------------------------------------------------- the intro

TEST_F(MenuByEar, AnIntroThatMayBeSkippedSaysSoAndEnterSkipsIt) {
    // Index 7 ("Quickening") is the furthest level, which Continue starts; tried before or not.
    for (int tried : {6, 7}) {
        SCOPED_TRACE(tried);
        // Only the tried level differs between the runs: with 6 the level is new and no skip is
        // offered, with 7 it has been tried and the offer is expected.
        Save({{"StoryModeProgress", 6}, {"LevelsTriedProgress", tried}});
        Outcome run = Earshot("10", "4:Return,6.5:Return");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.Field("intro", "level"), Texts{"Quickening"});
        const bool offered = Has(SaidFrom(run, 4.0), "Quickening. Press Enter to skip the intro.");
        EXPECT_EQ(offered, tried == 7);
        // Enter is pressed at 6.5 s in both runs, so the run with 6 also proves that the key does
        // nothing to an intro that may not be skipped.
        EXPECT_EQ(run.Events("intro_skipped").size(), tried == 7 ? 1u : 0u);
    }
}

} // namespace
