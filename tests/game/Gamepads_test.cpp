// Game pads, plugged in as software pads through SDL's virtual joysticks and read by the same
// backend a real pad goes through: what the player does on the pad reaches the real scenes as
// gestures, menu moves and read-outs, and what the game says and shakes is read back from the
// speech trace and the pad's own rumble record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/input/InputRouter.h"
#include "engine/input/SdlGamepads.h"
#include "engine/input/SdlVirtualPad.h"
#include "player/Performance.h"
#include "support/MenuWorld.h"
#include "support/StoryWorld.h"

namespace {

using engine::PadButton;
using testing_support::StoryWorld;

// The platform's input reads the pads through the SDL backend for as long as this lives.
struct PadReader {
    explicit PadReader(engine::InputRouter& router) : input(router), pads(engine::SdlGamepads::Open()) {
        input.SetPadSource(pads.get());
    }
    ~PadReader() { input.SetPadSource(nullptr); }
    engine::InputRouter& input;
    std::unique_ptr<engine::SdlGamepads> pads;
};

std::unique_ptr<engine::SdlVirtualPad> Plug(const std::string& name = "Test Pad") {
    std::string error;
    auto pad = engine::SdlVirtualPad::Plug(name, &error);
    EXPECT_TRUE(pad) << error;
    return pad;
}

bool Contains(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

// A level in play with a pad plugged in; the first enemy is far off, so nothing ends the run.
struct PadRun {
    PadRun() : run(SlowLevel()), reader(run.platform.Input()) {
        EXPECT_TRUE(run.UntilPlaying());
        pad = Plug();
        run.Frames(4);   // the pad is found, and said
    }
    static earshot::Level SlowLevel() {
        auto level = StoryWorld::SimpleLevel();
        level.EnemySpawnData.front().WaitTime = 30;
        return level;
    }
    // Pushed out to a flick and back to the middle, a few frames each.
    void Flick(engine::Vec2 to) {
        pad->SetStick(to);
        run.Frames(2);
        pad->SetStick({0, 0});
        run.Frames(8);
    }
    StoryWorld run;
    PadReader reader;
    std::unique_ptr<engine::SdlVirtualPad> pad;
};

TEST(Gamepads, StickFlicksInPlayAreTheFourSwipes) {
    PadRun r;
    ASSERT_TRUE(r.pad);
    const size_t mark = StoryWorld::Mark();
    r.Flick({0, 1});
    r.Flick({0, -1});
    r.Flick({-1, 0.2f});
    r.Flick({0.9f, -0.3f});
    // A push short of a flick is no swipe at all.
    r.Flick({0.4f, 0});
    EXPECT_EQ(StoryWorld::Values("gesture", "direction", mark), (std::vector<std::string>{"Up", "Down", "Left", "Right"}));
}

TEST(Gamepads, TheDpadInPlaySwipesAndAHeldIsAHold) {
    PadRun r;
    ASSERT_TRUE(r.pad);
    const size_t mark = StoryWorld::Mark();
    r.pad->SetButton(PadButton::DpadLeft, true);
    r.run.Frames(2);
    r.pad->SetButton(PadButton::DpadLeft, false);
    r.run.Frames(8);
    r.pad->SetButton(PadButton::A, true);
    r.run.Seconds(1.0);
    r.pad->SetButton(PadButton::A, false);
    r.run.Frames(4);
    EXPECT_EQ(StoryWorld::Values("gesture", "kind", mark), (std::vector<std::string>{"swipe", "hold"}));
    EXPECT_EQ(StoryWorld::Values("gesture", "direction", mark), (std::vector<std::string>{"Left"}));
    const auto holds = StoryWorld::Lines("gesture");
    ASSERT_FALSE(holds.empty());
    // Held a second: the hold counts what is past the tap time (0.2 s).
    EXPECT_NEAR(holds.back()["duration"].get<double>(), 0.8, 0.1);
    // A quick press is a tap.
    const size_t tapMark = StoryWorld::Mark();
    r.pad->SetButton(PadButton::A, true);
    r.run.Frames(2);
    r.pad->SetButton(PadButton::A, false);
    r.run.Frames(4);
    EXPECT_EQ(StoryWorld::Values("gesture", "kind", tapMark), (std::vector<std::string>{"tap"}));
}

TEST(Gamepads, YSpeaksTheReadOutsInTurn) {
    PadRun r;
    ASSERT_TRUE(r.pad);
    const size_t mark = StoryWorld::Mark();
    for (int i = 0; i < 4; ++i) {
        r.pad->SetButton(PadButton::Y, true);
        r.run.Frames(2);
        r.pad->SetButton(PadButton::Y, false);
        r.run.Frames(2);
    }
    const auto said = StoryWorld::Values("readout", "text", mark);
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0].rfind("Lives", 0), 0u) << said[0];
    EXPECT_EQ(said[1].rfind("Good hits", 0), 0u) << "a story level's score key: " << said[1];
    EXPECT_EQ(said[2], "No super spell in this level");
    EXPECT_EQ(said[3], said[0]);
}

TEST(Gamepads, StartPausesAndUnplugginMidRunPausesWithASpokenMessage) {
    PadRun r;
    ASSERT_TRUE(r.pad);
    EXPECT_TRUE(Contains(StoryWorld::Values("speech", "text"), "Test Pad connected"));
    // Start pauses and resumes, as the pause key does.
    r.pad->SetButton(PadButton::Start, true);
    r.run.Frames(2);
    r.pad->SetButton(PadButton::Start, false);
    r.run.Frames(2);
    EXPECT_TRUE(r.run.Game()->Paused());
    r.pad->SetButton(PadButton::Start, true);
    r.run.Frames(2);
    r.pad->SetButton(PadButton::Start, false);
    r.run.Frames(2);
    ASSERT_TRUE(r.run.Game()->InGameplay());

    const size_t mark = StoryWorld::Mark();
    r.pad->Unplug();
    r.run.Frames(4);
    EXPECT_TRUE(r.run.Game()->Paused());
    EXPECT_EQ(r.run.TimeScale(), 0.0f);
    EXPECT_TRUE(Contains(StoryWorld::OverlaysSince(mark), "Pause"));
    const auto said = StoryWorld::Values("speech", "text", mark);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "Test Pad disconnected. The game is paused.");

    // Plugged in again while paused: said, and the run stays paused until the player resumes.
    const size_t again = StoryWorld::Mark();
    auto second = Plug("Second Pad");
    r.run.Frames(4);
    EXPECT_TRUE(Contains(StoryWorld::Values("speech", "text", again), "Second Pad connected"));
    EXPECT_TRUE(r.run.Game()->Paused());
}

TEST(Gamepads, UnpluggingOutsidePlayOnlySaysSo) {
    testing_support::MenuWorld menu;
    PadReader reader(menu.platform.Input());
    auto pad = Plug();
    ASSERT_TRUE(pad);
    menu.ToMenu();
    const size_t mark = menu.Mark();
    pad->Unplug();
    menu.Frames(4);
    EXPECT_EQ(menu.SaidSince(mark), (std::vector<std::string>{"Test Pad disconnected"}));
}

TEST(Gamepads, TheDpadWalksTheMenuAButtonOpensAndBGoesBack) {
    testing_support::MenuWorld menu;
    PadReader reader(menu.platform.Input());
    auto pad = Plug();
    ASSERT_TRUE(pad);
    menu.ToMenu();
    auto press = [&](PadButton b) {
        pad->SetButton(b, true);
        menu.Frames(2);
        pad->SetButton(b, false);
        menu.Frames(6);
    };
    size_t mark = menu.Mark();
    press(PadButton::DpadDown);
    press(PadButton::DpadDown);
    press(PadButton::DpadUp);
    EXPECT_EQ(menu.SaidSince(mark), (std::vector<std::string>{"Hats, 2 of 9", "Music Room, 3 of 9", "Hats, 2 of 9"}));
    // The stick walks the same way.
    mark = menu.Mark();
    pad->SetStick({0, -1});
    menu.Frames(2);
    pad->SetStick({0, 0});
    menu.Frames(6);
    EXPECT_EQ(menu.SaidSince(mark), (std::vector<std::string>{"Music Room, 3 of 9"}));
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    mark = menu.Mark();
    press(PadButton::A);
    auto said = menu.SaidSince(mark);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], "Game mode");
    EXPECT_EQ(said[1], "Story, 1 of 3");
    mark = menu.Mark();
    press(PadButton::B);
    said = menu.SaidSince(mark);
    ASSERT_GE(said.size(), 1u);
    EXPECT_EQ(said[0], "Main menu");
}

TEST(Gamepads, AGoodHitGivesAShortPulseALostLifeALongOneAndTheSwitchSilencesBoth) {
    PadRun r;
    ASSERT_TRUE(r.pad);
    auto& performance = r.run.Game()->Performance();
    performance.RecordAction(earshot::PerformanceAction::GoodHit);
    r.run.Frames(2);
    ASSERT_EQ(r.pad->Rumbles().requests, 1);
    const float shortPulse = r.pad->Rumbles().high;
    EXPECT_GT(shortPulse, 0.0f);
    r.run.Player().TakeDamage(1);
    r.run.Frames(2);
    ASSERT_EQ(r.pad->Rumbles().requests, 2);
    EXPECT_GT(r.pad->Rumbles().high, shortPulse);

    r.run.Prefs().SetRumble(false);
    performance.RecordAction(earshot::PerformanceAction::GoodHit);
    r.run.Player().TakeDamage(1);
    r.run.Frames(2);
    EXPECT_EQ(r.pad->Rumbles().requests, 2);
}

TEST(Gamepads, TheRumbleSwitchOnTheOptionsIsKeptAndSwitchedOnGivesAPulse) {
    testing_support::MenuWorld menu;
    PadReader reader(menu.platform.Input());
    auto pad = Plug();
    ASSERT_TRUE(pad);
    menu.ToMenu();
    menu.Letter('o');
    menu.Press(engine::Key::Enter);
    size_t mark = menu.Mark();
    menu.Letter('r');
    EXPECT_EQ(menu.SaidSince(mark), (std::vector<std::string>{"Rumble, switch, on, 12 of 20"}));
    menu.Press(engine::Key::Enter);
    EXPECT_FALSE(earshot::App::Preferences().Rumble());
    EXPECT_EQ(pad->Rumbles().requests, 0);
    menu.Press(engine::Key::Enter);
    EXPECT_TRUE(earshot::App::Preferences().Rumble());
    EXPECT_EQ(pad->Rumbles().requests, 1) << "switched on, the pad shakes once";
    // Off the page before the world goes: the options page's close reads the preferences.
    menu.Press(engine::Key::Escape);
}

} // namespace
