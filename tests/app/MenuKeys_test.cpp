// The front door through the executable, as a script drives it: --keys presses, the trace read back,
// screenshots of every page checked for legible text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/draw/Color.h"
#include "engine/resources/PngDecoder.h"
#include "engine/ui/Selectable.h"
#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace {

using Outcome = testing_support::ShellRun;

// Drives the built executable through a shell with scripted key presses and judges it from
// outside, by exit code, output, trace and screenshots. A test may call Save to seed the settings
// file, then calls Earshot, which runs the program to its end and returns the parsed trace. The
// page tests also append ShotArgs to the key script and afterwards hand the same list of shots to
// ExpectLegible, which decodes each PNG and passes it to Measure. Save and Earshot share one
// temporary folder, so Save has to come before the run that should read it.
class MenuKeys : public ::testing::Test {
protected:
    // Saved settings to start from (the settings file's entries), or none for a first start.
    void Save(const nlohmann::json& entries) {
        // An ofstream doesn't create missing folders, so without this the settings would silently
        // not be written.
        std::filesystem::create_directories(dir.Path() / "data");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the program starts.
        std::ofstream(dir.Path() / "data" / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump();
    }
    // Paths are put in single quotes so that spaces in them survive the shell. The args go in last
    // and unquoted, because they hold several options that the shell has to split.
    Outcome Earshot(const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                      EARSHOT_SOURCE_DIR + "/assets' --data-dir '" +
                                                      (dir.Path() / "data").string() + "' --trace '" + trace.string() +
                                                      "' " + args,
                                                  trace);
    }
    // GoogleTest builds a new fixture for each test, so no settings or traces pass from one test
    // to another.
    testing_support::TempDir dir;
};

// Enter on the splash, then three more: the furthest level starts.
constexpr const char* kThreeEnters = "--seconds 8 --keys 2.5:Return,4:Return,5:Return,6:Return";

// The press at 2.5 leaves the splash, 4 takes Play, 5 takes Story and 6 takes the focused level.
// The size checks come first because the ranges below would otherwise run past the end of a short
// list.
TEST_F(MenuKeys, FromAFirstStartThreeEntersAfterTheSplashStartTheFirstTutorial) {
    Outcome run = Earshot(kThreeEnters);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto said = run.Field("speech", "text");
    ASSERT_GE(said.size(), 7u) << run.output;
    // Finding the text at position 0 makes this a prefix test, so whatever else the greeting says
    // is left open.
    EXPECT_EQ(said[0].rfind("Earshot.", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.begin() + 7),
              (std::vector<std::string>{"Main menu", "Play, 1 of 9", "Game mode", "Story, 1 of 3",
                                        "Story levels. 0 of 60 stars earned", "Tutorial 1: Listen, 1 of 3"}));
    auto scenes = run.Field("scene_loaded", "name");
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
              (std::vector<std::string>{"_preload", "Splash", "Menu", "Game"}));
    auto intro = run.Field("intro", "level");
    ASSERT_FALSE(intro.empty()) << "the tutorial's intro began";
}

// The presses are the same as on a first start; only the saved progress differs. With it at 5, the
// focus lands on the sixth entry of eight, the other two being Practice and Back.
TEST_F(MenuKeys, FromSavedProgressTheSamePressesStartTheFurthestLevel) {
    Save({{"StoryModeProgress", 5}, {"LEVEL 4 STAR RATING", 7}});
    Outcome run = Earshot(kThreeEnters);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto said = run.Field("speech", "text");
    EXPECT_NE(std::find(said.begin(), said.end(), "Level 3: Heavy Footsteps, 0 stars, 6 of 8"), said.end());
    bool started = false;
    for (const auto& line : run.trace) {
        // Each intro line overwrites the flag, so the last one in the trace decides.
        if (line["event"] == "intro") started = line["level"] == "Heavy Footsteps";
    }
    EXPECT_TRUE(started) << run.output;
}

TEST_F(MenuKeys, ABadKeyScriptIsAClearErrorWithCodeTwo) {
    // One script for each kind of mistake: an unknown key name, a time that isn't a number, a
    // negative value after the slash, and a key with no time at all.
    for (const char* script : {"2:Nope", "x:Return", "2:Return/-1", "Return"}) {
        SCOPED_TRACE(script);
        // Two frames keep the run short even if a bad script were accepted.
        Outcome run = Earshot(std::string("--frames 2 --keys '") + script + "'");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("--keys"), std::string::npos) << run.output;
    }
}

// WCAG's relative luminance and contrast ratio.
double Luminance(engine::Color c) {
    // Undoes the sRGB curve for one channel in 0..1: a straight line near black, a power above it.
    // The weights below add up to 1, so white gives 1 and black 0.
    auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The order of the two colours doesn't matter, as the lighter one is put on top. White on black
// gives 1.05 / 0.05 = 21, and a colour on itself gives 1. The added 0.05 also keeps the divisor
// above zero.
double Contrast(engine::Color a, engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(MenuKeys, TheMenuTextStandsOutFromEveryBackgroundItIsDrawnOn) {
    std::ifstream in(std::string(EARSHOT_SOURCE_DIR) + "/assets/data/menu.json");
    const auto menu = nlohmann::json::parse(in);
    const auto text = engine::ParseHtmlColor(menu["textColor"].get<std::string>());
    const auto background = engine::ParseHtmlColor(menu["background"].get<std::string>());
    const auto panel = engine::ParseHtmlColor(menu["popUpPanel"].get<std::string>());
    // Has to stay fatal and come before the colours are used, since they are dereferenced below.
    ASSERT_TRUE(text && background && panel);
    // The button colours are the type's defaults, not values from menu.json.
    const engine::SelectableColors button;
    // 4.5 is the WCAG AA minimum for text of normal size. The streamed colour tells which
    // background failed.
    for (engine::Color under : {*background, *panel, button.normal, button.pressed, button.disabled}) {
        EXPECT_GE(Contrast(*text, under), 4.5) << under.r << " " << under.g << " " << under.b;
    }
    EXPECT_GE(Contrast(engine::Selectable::kFocusFrame, *background), 4.5) << "the focus frame shows";
}

// A page is legible when its text colour covers a fair share of it and it is not one flat colour.
struct Ink {
    double textShare = 0;   // pixels within reach of the text colour
    double flatShare = 0;   // pixels of the commonest colour
};
// Goes over the pixels once, counting each exact colour and those near the text colour. The
// picture must have at least one pixel, as both shares are divided by the pixel count.
Ink Measure(const engine::Picture& p, engine::Color text) {
    const auto& px = p.Pixels();
    std::map<std::uint32_t, int> counts;
    int textPixels = 0;
    const int n = p.Width() * p.Height();
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* c = &px[static_cast<size_t>(i) * 4];
        // Four bytes a pixel, of which the fourth is ignored. The other three are packed into one
        // key, so 244, 240, 224 becomes 0xF4F0E0.
        counts[(c[0] << 16) | (c[1] << 8) | c[2]]++;
        const float dr = c[0] / 255.0f - text.r, dg = c[1] / 255.0f - text.g, db = c[2] / 255.0f - text.b;
        // A squared distance, which saves the root. A pixel that is off in one channel only counts
        // up to 36 steps of 255 (0.0199) and no longer at 37 (0.0211).
        if (dr * dr + dg * dg + db * db < 0.02f) ++textPixels;
    }
    int most = 0;
    for (auto& [colour, count] : counts) most = std::max(most, count);
    return {double(textPixels) / n, double(most) / n};
}

// Screenshots at the given seconds of a run driven by the keys; each must show legible text.
void ExpectLegible(const std::filesystem::path& dir, const std::vector<std::pair<std::string, double>>& shots,
                   const std::string& output) {
    // Fixed here rather than read from menu.json, so a new text colour for the menu has to be
    // entered here as well.
    const auto text = engine::ParseHtmlColor("#F4F0E0");
    for (const auto& [name, at] : shots) {
        SCOPED_TRACE(name);
        std::ifstream file(dir / (name + ".png"), std::ios::binary);
        // A fatal failure leaves only this helper: the remaining shots go unchecked, while the
        // calling test carries on.
        ASSERT_TRUE(file) << output;
        std::stringstream bytes;
        bytes << file.rdbuf();
        const engine::Picture picture = engine::DecodePng(bytes.str());
        ASSERT_GE(picture.Width(), 540);
        const Ink ink = Measure(picture, *text);
        // The bounds are loose on purpose of layout: 3 pixels in 1000 near the text colour, and at
        // least 3 in 100 that differ from the commonest one.
        EXPECT_GT(ink.textShare, 0.003) << "text is drawn";
        EXPECT_LT(ink.flatShare, 0.97) << "not a blank screen";
    }
}

std::string ShotArgs(const std::filesystem::path& dir, const std::vector<std::pair<std::string, double>>& shots) {
    std::string args;
    // Each option starts with a space, so the result can be joined straight onto the end of a key
    // script.
    for (const auto& [name, at] : shots) args += " --screenshot '" + (dir / (name + ".png")).string() + "' " + std::to_string(at);
    return args;
}

// Every shot falls between the press that opens its page and the one that leaves it: the story
// pop-up is taken at 4.0 and closed at 5, the endless one at 6.0 and closed at 6.5. Moving a press
// means moving the shots around it.
TEST_F(MenuKeys, EveryPageIsDrawnWithLegibleText) {
    Save({{"StoryModeProgress", 23}, {"LEVEL 4 STAR RATING", 7}, {"EndlessMenuPopUpShown", "True"}});
    // The story pop-up opens first (read, then closed with Enter), then the endless one.
    const std::vector<std::pair<std::string, double>> shots{
        {"splash", 1.5},      {"story-pop-up", 4.0}, {"endless-pop-up", 6.0}, {"main", 7.0},
        {"game-mode", 7.8},   {"levels", 8.8},       {"endless", 10.3},
    };
    Outcome run = Earshot("--seconds 10.6 --keys 2.5:Return,5:Return,6.5:Return,7.5:Return,8.5:Return,"
                          "9.5:Escape,10:Down,10.1:Return" + ShotArgs(dir.Path(), shots));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectLegible(dir.Path(), shots, run.output);
}

// Each page takes the same round: its letter, Enter, the shot, Escape. For the hats that is 3.5,
// 3.7, 4.3 and 4.6. The saved entries mark two pop-ups as already seen.
TEST_F(MenuKeys, TheSettingsAndReadingPagesAreDrawnWithLegibleText) {
    Save({{"VolumePopUpShown", "True"}, {"MusicRoomPopUpShown", "True"}});
    const std::vector<std::pair<std::string, double>> shots{
        {"hats", 4.3}, {"music-room", 5.8}, {"options", 7.2}, {"instructions", 8.6}, {"about", 10.0}, {"credits", 11.4},
    };
    Outcome run = Earshot("--seconds 11.7 --keys 2.5:Return,3.5:H,3.7:Return,4.6:Escape,5:M,5.2:Return,6:Escape,"
                          "6.4:O,6.6:Return,7.5:Escape,7.8:I,8:Return,8.9:Escape,9.2:A,9.4:Return,10.3:Escape,"
                          "10.6:C,10.8:Return" + ShotArgs(dir.Path(), shots));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto titles = run.Field("speech", "text");
    for (const std::string page : {"Hats", "Music Room", "Options", "Instructions", "About", "Credits"}) {
        // A page's title, alone or followed by the texts said with it ("Hats. Apprentice Cap. ...").
        EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [&](const std::string& t) {
            // The full stop matters: the menu's own entry is read as "Hats, 2 of 9", which must
            // not pass for the opened page.
            return t == page || t.rfind(page + ". ", 0) == 0;
        })) << page << " was opened";
    }
    ExpectLegible(dir.Path(), shots, run.output);
}

} // namespace

namespace {

// The keys page, opened from the options by letters as a player would, is drawn legibly, and a key
// chosen there is kept in the settings file for the next start.
TEST_F(MenuKeys, TheKeysPageIsDrawnWithLegibleTextAndAChosenKeyIsWrittenToTheSettings) {
    const std::vector<std::pair<std::string, double>> shots{{"keys", 5.0}, {"keys-chosen", 5.9}};
    Outcome run = Earshot("--seconds 6.2 --keys 2.5:Return,3.5:O,3.7:Return,4.1:K,4.3:Return,5.2:Return,5.5:I" +
                          ShotArgs(dir.Path(), shots));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto said = run.Field("speech", "text");
    EXPECT_NE(std::find(said.begin(), said.end(), "Swipe up: I"), said.end()) << run.output;
    ExpectLegible(dir.Path(), shots, run.output);
    // Save is never called in this test, so the file can only come from the run itself.
    std::ifstream settings(dir.Path() / "data" / "player.json");
    ASSERT_TRUE(settings);
    const auto saved = nlohmann::json::parse(settings);
    EXPECT_EQ(saved["entries"]["KEY SwipeUp"], "I");
}

} // namespace
