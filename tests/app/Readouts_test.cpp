// What a player hears of the HUD's read-outs, the results and the menus' confirmations, through the
// executable as a script drives it: --keys presses (played alongside the bot where a run has to be
// won), the speech and read-outs read back from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

using Outcome = testing_support::ShellRun;

class Readouts : public ::testing::Test {
protected:
    void Save(const nlohmann::json& entries) {
        std::filesystem::create_directories(dir.Path() / "data");
        std::ofstream(dir.Path() / "data" / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump();
    }
    // The game started headless with the baked sounds, in the C locale, as a bare machine runs it.
    Outcome Earshot(const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(std::string("LC_ALL=C.UTF-8 '") + EARSHOT_EXECUTABLE +
                                                      "' --headless --assets '" + testing_support::BakedAssets().string() +
                                                      "' --data-dir '" + (dir.Path() / "data").string() +
                                                      "' --trace '" + trace.string() + "' " + args,
                                                  trace);
    }
    testing_support::TempDir dir;
};

// A key pressed every `step` seconds from `from` to `to`.
std::string Every(const std::string& key, int from, int to, int step = 1) {
    std::string keys;
    for (int t = from; t <= to; t += step) keys += (keys.empty() ? "" : ",") + std::to_string(t) + ":" + key;
    return keys;
}

bool Has(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

// The digits at the front of `text` (none: an empty view), and what follows them.
std::string_view LeadingDigits(std::string_view text, std::string_view* rest) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    *rest = text.substr(n);
    return text.substr(0, n);
}

// "Super Gauge: 85 / 100": the charge, if the text is that and nothing else.
std::optional<int> GaugeCharge(std::string_view text) {
    constexpr std::string_view kFront = "Super Gauge: ", kBack = " / 100";
    if (text.substr(0, kFront.size()) != kFront) return std::nullopt;
    std::string_view rest;
    const auto digits = LeadingDigits(text.substr(kFront.size()), &rest);
    if (digits.empty() || rest != kBack) return std::nullopt;
    return std::stoi(std::string(digits));
}

// "Super Gauge: 6.1 seconds left", one decimal.
bool IsGaugeRunning(std::string_view text) {
    constexpr std::string_view kFront = "Super Gauge: ";
    if (text.substr(0, kFront.size()) != kFront) return false;
    std::string_view rest;
    if (LeadingDigits(text.substr(kFront.size()), &rest).empty() || rest.substr(0, 1) != ".") return false;
    const auto tenths = LeadingDigits(rest.substr(1), &rest);
    return tenths.size() == 1 && rest == " seconds left";
}

// A number in groups of three: "16,800", "317,940" (at least one comma, none at the front).
bool IsGroupedNumber(std::string_view text) {
    std::string_view rest;
    const auto head = LeadingDigits(text, &rest);
    if (head.empty() || head.size() > 3 || rest.empty()) return false;
    while (!rest.empty()) {
        if (rest[0] != ',') return false;
        if (LeadingDigits(rest.substr(1), &rest).size() != 3) return false;
    }
    return true;
}

TEST_F(Readouts, TheSuperGaugeIsReadFilledInAndNeverAboveAHundredThroughTheFinalDuel) {
    // The bot charges and spends the gauge again and again; key 3 asks for it every second.
    Outcome run = Earshot("--level 23 --autoplay --keys " + Every("3", 17, 160));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int charges = 0, runs = 0;
    for (const auto& text : run.Field("readout", "text")) {
        SCOPED_TRACE(text);
        if (const auto charge = GaugeCharge(text)) {
            EXPECT_LE(*charge, 100);
            ++charges;
        } else {
            EXPECT_TRUE(IsGaugeRunning(text));
            ++runs;
        }
    }
    EXPECT_GT(charges, 0) << run.output;
    EXPECT_GT(runs, 0) << "super mode ran while it was asked for";
}

TEST_F(Readouts, ALevelWithoutTheSuperSpellSaysSoAndItsScoreKeySaysWhatTheStarsAreJudgedOn) {
    Outcome run = Earshot("--level 4 --seconds 16 --keys 13:3,14:2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto readouts = run.Field("readout", "text");
    ASSERT_EQ(readouts.size(), 2u) << run.output;
    EXPECT_EQ(readouts[0], "No super spell in this level");
    EXPECT_EQ(readouts[1], "Good hits: 0, mistakes: 0. The performance star is still yours");
    EXPECT_TRUE(Has(run.Field("speech", "text"), readouts[1])) << "and it is spoken";
}

TEST_F(Readouts, LargeNumbersAreSpokenInGroupsOfThree) {
    // The bot plays the endless challenge to its end (a few hundred thousand points); key 2 asks
    // for the score on the way.
    Outcome run = Earshot("--endless --seed 3 --autoplay --keys 120:2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto readouts = run.Field("readout", "text");
    ASSERT_EQ(readouts.size(), 1u) << run.output;
    constexpr std::string_view kScore = "Score: ";
    EXPECT_TRUE(readouts[0].rfind(kScore, 0) == 0 && IsGroupedNumber(std::string_view(readouts[0]).substr(kScore.size())))
        << readouts[0];
    bool highScore = false;
    for (const auto& text : run.Field("speech", "text")) {
        if (text.rfind("New Hi-Score: ", 0) != 0) continue;
        highScore = true;
        EXPECT_TRUE(IsGroupedNumber(std::string_view(text).substr(14))) << text;
    }
    EXPECT_TRUE(highScore) << run.output;
}

TEST_F(Readouts, TheResultsNameTheStarThatWasMissed) {
    // The bot wins; the player's own casts into an empty lane waste spells, too many for the
    // performance star.
    std::string keys;
    for (int t = 14; t <= 32; t += 2) keys += (keys.empty() ? "" : ",") + std::to_string(t) + ":Up," + std::to_string(t) + ".3:Up";
    Outcome run = Earshot("--level 4 --autoplay --keys " + keys);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto stars = run.Events("stars");
    ASSERT_EQ(stars.size(), 1u) << run.output;
    ASSERT_EQ(stars[0]["rating"].get<int>(), 3) << "won without a life lost, but not cleanly";
    EXPECT_TRUE(Has(run.Field("speech", "text"), "2 stars earned, the performance star was missed")) << run.output;
}

TEST_F(Readouts, ErasingAllProgressSaysSoBeforeTheMenuIsBuiltAnew) {
    Save({{"StoryModeProgress", 5}, {"LEVEL 4 STAR RATING", 7}});
    // Options, "Erase all progress", then Erase in the confirmation (Cancel is focused first).
    Outcome run = Earshot("--seconds 7 --keys 2.5:Return,3.5:O,3.7:Return,4.2:E,4.6:Return,5.2:Down,5.6:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> after;   // what is said from the confirmation on, and the menu's reloading
    bool erased = false;
    for (const auto& line : run.trace) {
        if (line["event"] == "speech" && line["text"] == "All progress erased.") erased = true;
        if (!erased) continue;
        if (line["event"] == "speech") after.push_back(line["text"]);
        if (line["event"] == "scene_loaded") after.push_back("(" + line["name"].get<std::string>() + " loaded)");
    }
    ASSERT_GE(after.size(), 3u) << run.output;
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 3),
              (std::vector<std::string>{"All progress erased.", "(Menu loaded)", "Main menu"}));
    std::ifstream in(dir.Path() / "data" / "player.json");
    EXPECT_EQ(nlohmann::json::parse(in)["entries"]["StoryModeProgress"], -1);
}

TEST_F(Readouts, SwitchedBackOnTheScreenReaderSaysWhereTheFocusIs) {
    const struct {
        const char* args;
        const char* focus;
    } cases[] = {
        {"--seconds 5 --keys 2.5:Return,3.5:Down,4:F2,4.5:F2", "Hats, 2 of 9"},   // the menu kept its focus
        // Switched off in play, the run pauses behind a silent pause overlay: back on, it is read.
        {"--level 4 --seconds 15 --keys 13:F2,14:F2", "Resume, 1 of 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome run = Earshot(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto said = run.Field("speech", "text");
        const auto off = std::find(said.begin(), said.end(), "Screen reader off");
        ASSERT_NE(off, said.end()) << run.output;
        EXPECT_EQ(std::vector<std::string>(off, said.end()),
                  (std::vector<std::string>{"Screen reader off", "Screen reader on", c.focus}));
    }
}

} // namespace
