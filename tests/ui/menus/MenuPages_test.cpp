// The menu's settings and reading pages, walked with keys through the real menu scene; what they
// change is read from the preferences, the trace and the rendered mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "content/Hats.h"
#include "content/Level.h"
#include "content/Preferences.h"
#include "core/HatId.h"
#include "core/WizardingHat.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/App.h"
#include "support/MenuWorld.h"
#include "support/TempDir.h"
#include "ui/menus/AboutText.h"
#include "ui/menus/EndlessModePage.h"
#include "ui/menus/InstructionsMenu.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/MusicRoom.h"

using earshot::MenuPageId;
using earshot::Preferences;
using engine::Key;
using testing_support::MenuWorld;
using Texts = std::vector<std::string>;

namespace {

// Looked up afresh on each call, so it still works after the menu has been built anew. The result
// is not checked for null: a menu scene must be loaded.
earshot::MenuNavigator& Nav(MenuWorld& w) { return *w.world.FindObjectOfType<earshot::MenuNavigator>(); }
std::string Last(MenuWorld& w) { return w.Voice().LastText(); }
// Relies on Find passing over hidden objects: a pop-up that exists but is closed counts as not
// shown.
bool Shown(MenuWorld& w, const char* name) { return w.world.Find(name) != nullptr; }
// Null both when no object of that name is in sight and when it lacks the component, so a caller
// that uses the result directly needs its page to be open.
template <class T> T* Control(MenuWorld& w, const std::string& name) {
    auto* o = w.world.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}
// From the main menu, by the page's first letter (each is unique there but for the M of Music Room).
void OpenFromMain(MenuWorld& w, char letter) {
    w.Letter(letter);
    w.Press(Key::Enter);
}

// ---------------------------------------------------------------- the endless page

TEST(EndlessPage, TheScoreIsShownInGroupsOfThree) {
    // Only the last two groups of three are split off and the front takes whatever is left:
    // 1234567890 becomes 1234, 567 and 890, not four groups.
    const std::vector<std::pair<long long, std::string>> cases{
        {0, "0"}, {999, "999"}, {1234, "1 234"}, {1234567, "1 234 567"}, {1234567890, "1234 567 890"}};
    for (const auto& [score, shown] : cases) EXPECT_EQ(earshot::EndlessModePage::FormatScore(score), shown);
}

TEST(EndlessPage, ExplainsOnceWarnsOnceBeforeTheStoryIsTriedAndThenStarts) {
    // With 12 levels tried the story still counts as untried, which is what makes the first press
    // warn; the next test sets 23 and gets no warning. The unlocked notice is marked as shown so
    // that it doesn't come up over the main page and take the keys.
    MenuWorld w([](Preferences& p) {
        p.SetStoryModeProgress(12);
        p.SetLevelsTriedProgress(12);
        p.SetHiScore(1234567);
        p.SetEndlessUnlockedPopUpShown(true);
    });
    w.ToMenu();
    w.Press(Key::Down);    // past Continue, to Play
    w.Press(Key::Enter);
    w.Press(Key::Down);
    w.Press(Key::Enter);   // the endless page
    w.Seconds(1);
    EXPECT_TRUE(Shown(w, "Endless Explained Pop Up"));
    w.Press(Key::Enter);   // closed
    EXPECT_FALSE(Shown(w, "Endless Explained Pop Up"));
    auto* score = w.world.Find("High Score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->GetComponent<engine::Label>()->Text(), "High score: 1 234 567");
    // The label groups with plain spaces, while the spoken text takes its digits from the reader,
    // so the expected value is built with the same reader call.
    EXPECT_EQ(score->GetComponent<engine::AccessibleElement>()->SpokenLabel(),
              "High score: " + w.platform.Reader().FormatInteger(1234567)) << "the locale's digits when spoken";
    EXPECT_EQ(Last(w), "Begin the challenge, 1 of 2");

    w.Press(Key::Enter);   // the first press warns instead
    w.Seconds(1);
    EXPECT_TRUE(Shown(w, "Spoiler Pop Up")) << testing::PrintToString(w.SaidSince(0));
    EXPECT_FALSE(w.Switching());
    // The flag is set by the warning itself, before any run has started, so a player who turns
    // back here isn't warned again.
    EXPECT_TRUE(earshot::App::Preferences().EndlessSpoilerPopUpShown());
    // The first Escape closes the warning, the second leaves the endless page.
    w.Press(Key::Escape);
    w.Press(Key::Escape);   // back to the game mode page, on Endless, and in again: no explanation this time
    EXPECT_EQ(Last(w), "Endless, 2 of 3");
    w.Press(Key::Enter);
    w.Seconds(1);
    EXPECT_FALSE(Shown(w, "Endless Explained Pop Up"));
    // Both notices have been seen by now, so this same key press starts the run.
    w.Press(Key::Enter);
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
    // Read after the scene change: the level chosen in the menu has to outlast the menu that chose
    // it.
    EXPECT_TRUE(earshot::IsEndless(*earshot::App::SelectedLevel()));
}

TEST(EndlessPage, AfterTheStoryIsTriedTheFirstPressStartsAtOnceAndSetsTheFlag) {
    MenuWorld w([](Preferences& p) {
        p.SetStoryModeProgress(23);
        p.SetLevelsTriedProgress(23);
        p.SetEndlessUnlockedPopUpShown(true);
        p.SetStoryModeFinishedPopUpShown(true);
        // Without this the explanation would open with the page, and the last Enter below would
        // close it instead of starting the run.
        p.SetEndlessMenuPopUpShown(true);
        p.SetSelectedHat(earshot::HatNumber(earshot::HatId::ApprenticeCap));
    });
    w.ToMenu();
    w.Press(Key::Down);    // past Continue, to Play
    w.Press(Key::Enter);
    w.Press(Key::Down);
    w.Press(Key::Enter);
    w.Press(Key::Enter);
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
    // No warning was shown on this path, yet the flag must end up set as if it had been.
    EXPECT_TRUE(earshot::App::Preferences().EndlessSpoilerPopUpShown());
}

// ---------------------------------------------------------------- hats

TEST(HatSelect, TheChangeButtonStepsThroughTheUnlockedHatsByIdAndWraps) {
    // Hat 0 needs no unlocking here, so with 3 and 7 three hats are open, which is the count the
    // page must give.
    MenuWorld w([](Preferences& p) {
        p.UnlockHat(3);
        p.UnlockHat(7);
        p.SetSelectedHat(5);   // worn but not unlocked: the next unlocked Id above it follows
    });
    w.ToMenu();
    OpenFromMain(w, 'h');
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Hats);
    auto* count = w.world.Find("Hats Unlocked");
    ASSERT_TRUE(count);
    const int all = earshot::App::Hats().GetHatCount();
    EXPECT_EQ(count->GetComponent<engine::AccessibleElement>()->SpokenLabel(), "3 of " + std::to_string(all) + " hats unlocked");
    std::vector<int> worn;
    for (int i = 0; i < 4; ++i) {
        // Marked anew for each click, so that exactly one sound is expected per step.
        const size_t mark = w.Mark();
        Control<engine::Button>(w, "Change hat")->Click();
        w.Frames(2);
        worn.push_back(earshot::App::SelectedHat()->Id);
        EXPECT_EQ(w.SfxSince(mark), (Texts{"Change Hat"}));
        EXPECT_EQ(Last(w), earshot::App::SelectedHat()->Name) << "the new hat's name is read";
    }
    // From 5 the next higher unlocked Id is 7; nothing lies above that, so the step wraps to 0,
    // then goes on to 3 and 7 again. Hat 5 never comes back, as it was worn without being
    // unlocked.
    EXPECT_EQ(worn, (std::vector<int>{7, 0, 3, 7}));
    EXPECT_EQ(earshot::App::Preferences().SelectedHat(), 7);
}

// ---------------------------------------------------------------- the music room

TEST(MusicRoom, TracksAfterTheTenthWaitForTheStoryAndTheRoomHasItsOwnMix) {
    // The two sides of the limit: with 22 levels tried the later tracks are still locked, with 23
    // all are open.
    for (int tried : {22, 23}) {
        SCOPED_TRACE(tried);
        MenuWorld w([tried](Preferences& p) { p.SetLevelsTriedProgress(tried); });
        w.ToMenu();
        earshot::Audio& audio = earshot::App::Audio();
        const int ost = audio.OstTrackCount();
        // The music list is longer than the room's track count, so the room must count by
        // OstTrackCount and not by the size of the list.
        ASSERT_LT(ost, static_cast<int>(audio.MusicTracks().size())) << "a tune that is no track of the room";
        size_t mark = w.Mark();
        OpenFromMain(w, 'm');
        EXPECT_EQ(Nav(w).Current(), MenuPageId::MusicRoom);
        EXPECT_EQ(MenuWorld::Values("snapshot", "name", mark), (Texts{"MusicRoom"}));
        // The first ten tracks are open from the start, so a room of 14, say, would have 4 locked
        // until the story has been tried.
        const int locked = tried > 22 ? 0 : ost - 10;
        // The volume pop-up first; the locked tracks' after it, only when tracks are locked.
        w.Seconds(1);
        EXPECT_TRUE(Shown(w, "Volume Pop Up"));
        w.Press(Key::Escape);
        w.Seconds(1);
        EXPECT_EQ(Shown(w, "Locked Tracks Pop Up"), locked > 0);
        // Holds for both values of tried: the flag is set even when there was nothing locked to
        // tell of.
        EXPECT_TRUE(earshot::App::Preferences().MusicRoomPopUpShown());
        // Pressed only when that pop-up is open; otherwise Escape would leave the room and the
        // checks below would find nothing.
        if (locked > 0) w.Press(Key::Escape);
        auto* room = w.world.FindObjectOfType<earshot::MusicRoom>();
        ASSERT_TRUE(room);
        EXPECT_EQ(room->LockedTracks(), locked);
        EXPECT_EQ(w.world.Find("Tracks Unlocked")->GetComponent<engine::AccessibleElement>()->SpokenLabel(),
                  std::to_string(ost - locked) + " of " + std::to_string(ost) + " tracks")
            << "counted as the buttons are";
        // Track 11 is the first beyond the ten open ones, so whether its button is in sight shows
        // where the limit falls.
        EXPECT_EQ(Shown(w, "Track 11"), tried > 22);
        // Track 3 plays and is named; leaving brings the theme back at the player's volume.
        auto* three = w.world.Find("Track 03");
        ASSERT_TRUE(three);
        // Buttons count from 1 and the list from 0, so track 3 is entry 2.
        EXPECT_EQ(three->GetComponent<engine::AccessibleElement>()->SpokenLabel(), "3, " + audio.MusicTracks()[2]->Name());
        three->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(w.world.Find("Now Playing")->GetComponent<engine::Label>()->Text(), "Now playing: " + audio.MusicTracks()[2]->Name());
        // Marked after track 3 has started, so the music found below can only come from leaving
        // the room.
        mark = w.Mark();
        w.Press(Key::Escape);
        EXPECT_EQ(MenuWorld::Values("snapshot", "name", mark), (Texts{"Default"}));
        const auto music = MenuWorld::Values("music", "name", mark);
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.back(), "Main Theme");
    }
}

// ---------------------------------------------------------------- options

TEST(Options, SwitchesWriteAtOnceTheRateSliderFollowsTheReaderAndSaysASample) {
    MenuWorld w;
    w.ToMenu();
    w.platform.Reader().SetSpeechRate(37);   // after the start, which hands the reader the stored rate
    OpenFromMain(w, 'o');
    ASSERT_EQ(Nav(w).Current(), MenuPageId::Options);
    auto* rate = Control<engine::Slider>(w, "Speech rate");
    ASSERT_TRUE(rate);
    // The slider runs from 0 to 1 over the reader's 0 to 100, so 37 stands at 0.37. It takes the
    // reader's present rate, not the stored one.
    EXPECT_NEAR(rate->NormalizedValue(), 0.37f, 1e-6);
    EXPECT_EQ(w.platform.Reader().SpeechRate(), 37) << "opening the page leaves the rate alone";
    EXPECT_TRUE(earshot::App::Preferences().ShowIntroduction());
    w.Press(Key::Enter);   // the focus starts on the introduction switch
    EXPECT_EQ(Last(w), "Spoken introduction, switch, off, 2 of 20");
    EXPECT_FALSE(earshot::App::Preferences().ShowIntroduction());
    // 0.371 is 37.1 on the reader's scale, and a part of a step is rounded up, giving 38 where
    // rounding to the nearest would leave 37.
    rate->SetNormalizedValue(0.371f);
    EXPECT_EQ(w.platform.Reader().SpeechRate(), 38);
    w.Frames(2);
    EXPECT_EQ(Last(w), "This is how fast I speak.");
    // The rate can be set only with the reader on, and follows it being switched.
    w.Press(Key::F2);
    // F2 switches the reader off and then on again while the page stays open, so the slider has to
    // follow without the page being reopened.
    EXPECT_FALSE(rate->IsInteractable());
    w.Press(Key::F2);
    EXPECT_TRUE(rate->IsInteractable());
}

TEST(Options, ProgressIsErasedOnlyAfterTheConfirmationAndTheMenuIsBuiltAnew) {
    // Some progress has to exist: the check after Cancel reads 6, and the one after Erase must see
    // it gone.
    MenuWorld w([](Preferences& p) {
        p.SetStoryModeProgress(6);
        p.SetEndlessUnlockedPopUpShown(true);
    });
    w.ToMenu();
    OpenFromMain(w, 'o');
    w.Press(Key::End);
    EXPECT_EQ(Last(w), "Back, 20 of 20") << "Back comes after the whole list";
    w.Letter('e');   // "Erase all progress"
    EXPECT_EQ(Last(w), "Erase all progress, 19 of 20");
    w.Press(Key::Enter);
    w.Seconds(1.5);
    ASSERT_TRUE(Shown(w, "Reset Confirm Pop Up"));
    // The pop-up reads out its controls in turn, so the last thing heard is Erase although the
    // focus ends on Cancel. Enter pressed without looking therefore does no harm.
    EXPECT_EQ(Last(w), "Erase, 2 of 2") << "read from the top";
    w.Frames(2);
    w.Press(Key::Enter);   // the focus went back to Cancel
    EXPECT_FALSE(Shown(w, "Reset Confirm Pop Up"));
    EXPECT_EQ(earshot::App::Preferences().StoryModeProgress(), 6) << "Cancel erases nothing";
    w.Letter('e');
    w.Press(Key::Enter);
    w.Seconds(1.5);
    w.Press(Key::Down);    // Erase
    // Must come before the Enter that erases: the message then stays unfinished across the scene
    // change, which is the only way to see whether the new menu waits for it.
    w.Voice().HoldUtterances(true);   // a real voice takes its time
    w.Press(Key::Enter);
    // Erased progress reads -1, not 0.
    EXPECT_EQ(earshot::App::Preferences().StoryModeProgress(), -1);
    EXPECT_EQ(Last(w), "All progress erased.");
    EXPECT_TRUE(w.Switching()) << "the menu is loaded anew";
    ASSERT_TRUE(w.RunUntil([&] { return !w.Switching(); }));
    // Time enough for the new menu to announce itself if it did not wait; the check after it finds
    // the old message still the last one.
    w.Seconds(0.5);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main);
    EXPECT_EQ(Last(w), "All progress erased.") << "the new menu waits until it has been heard";
    w.Voice().HoldUtterances(false);
    w.Voice().FinishSpeaking();
    w.Frames(2);
    // With the progress gone there is no Continue, so Play is the first button.
    EXPECT_EQ(Last(w), "Play, 1 of 9");
}

TEST(Options, DefaultSettingsMoveTheMusicSliderAndTheMusicAtOnceAndMutedMusicIsToldOnLeaving) {
    MenuWorld w([](Preferences& p) { p.SetMusicVolume(0.2f); });
    w.ToMenu();
    const float defaultVolume = earshot::App::Preferences().GetDefaults().musicVolume;
    const int defaultRate = earshot::App::Preferences().GetDefaults().speechRate;
    OpenFromMain(w, 'o');
    auto* music = Control<engine::Slider>(w, "Music volume");
    auto* rate = Control<engine::Slider>(w, "Speech rate");
    ASSERT_TRUE(music && rate);
    EXPECT_NEAR(music->NormalizedValue(), 0.2f, 1e-6);
    rate->SetNormalizedValue(0.7f);
    EXPECT_EQ(earshot::App::Preferences().SpeechRate(), 70) << "a new rate is kept for the next start";
    auto* player = earshot::App::Audio().MusicPlayer();
    // The player's volume is the square of the slider's value: 0.2 gives 0.04. The default is
    // checked by the same rule below.
    EXPECT_NEAR(player->Volume(), 0.04f, 1e-5);
    Control<engine::Button>(w, "Default settings")->Click();
    EXPECT_NEAR(music->NormalizedValue(), defaultVolume, 1e-6);
    EXPECT_NEAR(player->Volume(), defaultVolume * defaultVolume, 1e-5);
    EXPECT_EQ(w.platform.Reader().SpeechRate(), defaultRate) << "the reader speaks at the default pace again";
    // Divided as a float, since a whole-number division would give 0 for any rate under 100.
    EXPECT_NEAR(rate->NormalizedValue(), defaultRate / 100.0f, 1e-6);
    EXPECT_EQ(earshot::App::Preferences().SpeechRate(), defaultRate);
    EXPECT_FALSE(Shown(w, "Music Muted Pop Up"));
    // Muted by the slider while the page is open; the notice is looked for only after Escape has
    // left the page.
    music->SetNormalizedValue(0);
    w.Press(Key::Escape);
    w.Seconds(1);
    EXPECT_TRUE(Shown(w, "Music Muted Pop Up"));
}

TEST(Options, ASwitchWritesItsSettingAtOnceAndTheFileHasItWhenThePageCloses) {
    // Declared before the menu world, so the directory object outlives it and the menu can still
    // write there while it is being torn down.
    testing_support::TempDir dir;
    const auto data = dir.Path() / "data";
    MenuWorld w({}, true, &data);
    w.ToMenu();
    OpenFromMain(w, 'o');
    // Opens the file anew each time, so it gives what is on disk at that moment. A file that can't
    // be opened reads as an empty string, which also passes the check that the setting isn't there
    // yet.
    auto read = [&] {
        std::ifstream in(data / "player.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    w.Press(Key::Down);    // Visual spell cue
    w.Press(Key::Enter);
    EXPECT_FALSE(earshot::App::Preferences().ShowSpellCue()) << "written at once";
    EXPECT_EQ(read().find("\"ShowSpellCue\": \"False\""), std::string::npos) << "not yet durable";
    w.Press(Key::Escape);
    EXPECT_NE(read().find("\"ShowSpellCue\": \"False\""), std::string::npos) << read();
}

// The two look switches, found by their first letters as a player walks the list: each says its new
// state, is kept at once and in the file when the page closes, and Default settings turns both off.
TEST(Options, TheLookSwitchesSayTheirStateAreKeptAtOnceAndGoBackToOffWithTheDefaults) {
    testing_support::TempDir dir;
    const auto data = dir.Path() / "data";
    MenuWorld w({}, true, &data);
    w.ToMenu();
    OpenFromMain(w, 'o');
    auto read = [&] {
        std::ifstream in(data / "player.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // This reference is used on both sides of the menu's rebuilding, so the preferences have to
    // stay the same object while the scene is replaced.
    auto& prefs = earshot::App::Preferences();
    struct SwitchCase {
        char letter;
        const char* name;
        const char* key;
        // A pointer to the getter, so each check asks the live preferences again instead of
        // comparing a value copied into the table.
        bool (Preferences::*stored)() const;
    };
    const SwitchCase switches[] = {{'h', "High contrast", "HighContrast", &Preferences::HighContrast},
                                   {'r', "Reduce motion", "ReduceMotion", &Preferences::ReduceMotion}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE((prefs.*s.stored)()) << "off at first";
        // rfind with position 0 asks whether the text starts with the name. Several entries share
        // a first letter (H stops at Headphones first), so the letter is pressed until the right
        // one is read, at most four times so that a missing switch can't hang the test.
        for (int i = 0; i < 4 && Last(w).rfind(s.name, 0) != 0; ++i) w.Letter(s.letter);
        // Asserted, not just expected: on the wrong entry the Enter below would change some other
        // setting.
        ASSERT_EQ(Last(w).rfind(std::string(s.name) + ", switch, off", 0), 0u) << Last(w);
        w.Press(Key::Enter);
        EXPECT_EQ(Last(w).rfind(std::string(s.name) + ", switch, on", 0), 0u) << Last(w);
        EXPECT_TRUE((prefs.*s.stored)()) << "written at once";
    }
    w.Press(Key::Escape);
    for (const auto& s : switches) {
        EXPECT_NE(read().find(std::string("\"") + s.key + "\": \"True\""), std::string::npos) << read();
    }
    // The other look chosen: the menu comes back built anew, on these options.
    ASSERT_TRUE(w.RunUntil([&] { return !w.Switching(); }));
    w.Seconds(1);
    ASSERT_EQ(Nav(w).Current(), MenuPageId::Options);
    for (const auto& s : switches) {
        // Fetched by name after the rebuild, because a toggle found before it would belong to the
        // menu that is gone.
        auto* toggle = Control<engine::Toggle>(w, s.name);
        ASSERT_NE(toggle, nullptr) << s.name;
        EXPECT_TRUE(toggle->IsOn()) << s.name << " shows what is stored";
    }
    Control<engine::Button>(w, "Default settings")->Click();
    w.Frames(2);
    for (const auto& s : switches) {
        EXPECT_FALSE((prefs.*s.stored)()) << s.name << " is off by default";
        EXPECT_FALSE(Control<engine::Toggle>(w, s.name)->IsOn()) << s.name;
    }
}

// The menu takes the look chosen in the options as the page is left: built anew, white text half as
// large again on black, back on the options with the look's switch focused and the page announced as
// any opening of it is, and back in the normal look when the switch is turned off again.
TEST(Options, LeavingThemWithTheOtherLookChosenBuildsTheMenuAnewInIt) {
    MenuWorld w;
    w.ToMenu();
    // FindChild also returns hidden children, hence the second test of being active. The result is
    // null while the page isn't in sight, so the same lambda serves as the condition to wait for
    // after a rebuild.
    auto title = [&w](const char* pageName) -> engine::Label* {
        auto* page = w.world.Find(pageName);
        auto* t = page ? page->FindChild("Title") : nullptr;
        return t && t->ActiveInHierarchy() ? t->GetComponent<engine::Label>() : nullptr;
    };
    ASSERT_NE(title("Main Page"), nullptr);
    // The sizes are copied as numbers because the label they are read from does not survive the
    // rebuild.
    const float mainSize = title("Main Page")->Style().size;
    OpenFromMain(w, 'o');
    ASSERT_NE(title("Options Page"), nullptr);
    const float normalSize = title("Options Page")->Style().size;
    // The order matters: the second round starts in the high-contrast menu the first one left
    // behind, and so proves the way back to the normal look.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "turned on" : "turned off");
        for (int i = 0; i < 4 && Last(w).rfind("High contrast", 0) != 0; ++i) w.Letter('h');
        ASSERT_EQ(Last(w).rfind("High contrast", 0), 0u) << Last(w);
        w.Press(Key::Enter);
        // Marked after the switch has spoken and before the page is left, so the title found below
        // was said by the new menu.
        const size_t mark = w.Mark();
        w.Press(Key::Escape);
        ASSERT_TRUE(w.RunUntil([&] { return !w.Switching() && title("Options Page"); }));
        w.Seconds(1);
        EXPECT_EQ(Nav(w).Current(), MenuPageId::Options);
        EXPECT_EQ(Nav(w).Stack(), (std::vector<MenuPageId>{MenuPageId::Main, MenuPageId::Options})) << "the way back leads to the main page";
        const Texts said = w.SaidSince(mark);
        EXPECT_NE(std::find(said.begin(), said.end(), title("Options Page")->Text()), said.end()) << testing::PrintToString(said);
        // The focus comes back to the switch that caused the rebuild, and its state is the last
        // thing read, after the title.
        EXPECT_EQ(Last(w).rfind(std::string("High contrast, switch, ") + (on ? "on" : "off"), 0), 0u) << Last(w);
        EXPECT_FLOAT_EQ(title("Options Page")->Style().size, on ? normalSize * 1.5f : normalSize);
        EXPECT_EQ(title("Options Page")->Style().color == (engine::Color{1, 1, 1, 1}), on) << "white in high contrast only";
    }
    // Leaving with the look as it was opened with goes back to the main page, as ever.
    w.Press(Key::Escape);
    ASSERT_TRUE(w.RunUntil([&] { return !w.Switching() && title("Main Page"); }));
    EXPECT_FLOAT_EQ(title("Main Page")->Style().size, mainSize);
}

// The sound settings act on what is heard: the mix itself, through the real scene.
TEST(Options, MonoMakesBothChannelsOneAndEffectsAtZeroSilenceTheEffects) {
    MenuWorld w;
    w.ToMenu();
    earshot::App::Audio().PauseMusic(true);   // only the test's sound in the mix
    auto clip = earshot::App::Audio().GetSfx("Button Click");
    ASSERT_TRUE(clip);
    auto& source = w.world.CreateObject("Left Source").AddComponent<engine::AudioSource>();
    source.SetPan(-1);
    source.SetGroup(engine::MixerGroup::Effects);
    // Returns the 0.3 seconds of mix that follow one click sound. The settings get two frames to
    // take effect, and the first take is thrown away so that nothing captured earlier gets into
    // the result.
    auto mix = [&](bool mono, float effects) {
        earshot::App::Audio().SetMono(mono);
        earshot::App::Audio().SetEffectsVolume(effects);
        w.Frames(2);
        w.audio.CaptureOutput(true);
        w.audio.TakeCapturedOutput();
        source.PlayOneShot(clip, 1);
        w.Seconds(0.3);
        return w.audio.TakeCapturedOutput();
    };
    auto stereo = mix(false, 1);
    double left = 0, right = 0;
    // The samples are interleaved, left then right, so each step of two is one frame.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) left += std::fabs(stereo[i]), right += std::fabs(stereo[i + 1]);
    // The added 1e-3 makes a silent mix fail: with both sums at 0 the left would have to exceed
    // 0.001.
    EXPECT_GT(left, 10 * right + 1e-3) << "hard left without mono";
    auto mono = mix(true, 1);
    double energy = 0, worst = 0;
    for (size_t i = 0; i + 1 < mono.size(); i += 2) {
        energy += std::fabs(mono[i]);
        worst = std::max(worst, static_cast<double>(std::fabs(mono[i] - mono[i + 1])));
    }
    // Needed beside the check below, since two silent channels are equal as well.
    EXPECT_GT(energy, 1e-3);
    EXPECT_LE(worst, 1e-6);
    // Mono is off again, so any silence here comes from the effects volume alone.
    auto silent = mix(false, 0);
    double peak = 0;
    for (float v : silent) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_LT(peak, 1e-6) << "effects at 0";
}

// The headphone switch, through the page: heard in the mix when the file is there, refused with a
// spoken message when it is not.
TEST(Options, HeadphonesPutALeftSoundInTheLeftEarFirstAndAMissingFileKeepsStereoAndSaysSo) {
    const std::string sofa = Preferences::Defaults{}.hrtfFile;
    if (!std::filesystem::exists(sofa)) GTEST_SKIP() << sofa << " is not installed (scripts/setup installs it)";
    // Measures how far the right ear lags the left. It plays looped noise from hard left, captures
    // half a second, shifts one channel against the other and returns the shift at which they
    // match best. Noise is used because it resembles itself at one shift only, where a steady tone
    // would match again after each period.
    auto leftLag = [](MenuWorld& w) {
        earshot::App::Audio().PauseMusic(true);
        auto& source = w.world.CreateObject("Left Enemy").AddComponent<engine::AudioSource>();
        std::vector<float> noise(48000);
        // A fixed start gives the same noise on each run. The multiplication wraps at 32 bits,
        // which unsigned arithmetic allows, and the top 24 bits are scaled to between -1 and 1 and
        // then to 0.3 of full volume.
        uint32_t x = 99;
        for (float& v : noise) {
            x = x * 1664525u + 1013904223u;
            v = 0.3f * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
        }
        source.SetClip(engine::AudioClip::FromSamples("noise", noise, 1, 48000));
        source.SetGroup(engine::MixerGroup::World);
        source.SetPositional(true);
        source.SetLoop(true);
        source.SetPan(-1);
        source.Play();
        w.Frames(2);
        w.audio.CaptureOutput(true);
        w.audio.TakeCapturedOutput();
        w.Seconds(0.5);
        const auto mix = w.audio.TakeCapturedOutput();
        source.Stop();
        int best = 0;
        // Lower than any sum that can occur, so the first shift is always taken, even when its sum
        // is negative.
        double bestValue = -1e300;
        // 48 frames each way are one millisecond at 48000 frames a second, wider than the span
        // accepted by the checks below.
        for (int lag = -48; lag <= 48; ++lag) {
            double sum = 0;
            // Skipping the first 4800 frames leaves out the start of the sound and keeps n + lag
            // positive for the lowest shift; the margin of 60 at the end keeps the right channel's
            // index inside the mix for the highest, 48.
            for (int n = 4800; n + 60 < static_cast<int>(mix.size() / 2); ++n) sum += double(mix[size_t(2 * n)]) * mix[size_t(2 * (n + lag) + 1)];
            if (sum > bestValue) bestValue = sum, best = lag;
        }
        return best;   // frames the right ear is behind the left
    };
    {
        MenuWorld w;
        w.ToMenu();
        OpenFromMain(w, 'o');
        w.Letter('h');
        // From the first switch, H lands on Headphones before High contrast, so one press is
        // enough.
        EXPECT_EQ(Last(w), "Headphones (3D sound), switch, off, 7 of 20");
        w.Press(Key::Enter);
        EXPECT_TRUE(earshot::App::Preferences().Headphones());
        EXPECT_TRUE(w.audio.Headphones());
        // Plain stereo can't pass by accident: a silent right channel gives 0 at each shift, so
        // the first one, -48, stays the best and falls below the limit. At 48000 frames a second,
        // 14 frames are 0.29 ms and 38 are 0.79 ms.
        const int lag = leftLag(w);
        EXPECT_GE(lag, 14) << "0.3 ms at least";
        EXPECT_LE(lag, 38) << "0.8 ms at most";
        Control<engine::Button>(w, "Default settings")->Click();
        EXPECT_FALSE(w.audio.Headphones()) << "the default is stereo, heard at once";
        EXPECT_FALSE(Control<engine::Toggle>(w, "Headphones (3D sound)")->IsOn());
    }
    {
        // The path leads to no file, so this half needs no installed one, though it is skipped
        // along with the first.
        MenuWorld w([](Preferences& p) { p.SetHrtfFile("/nowhere/ears.sofa"); });
        w.ToMenu();
        OpenFromMain(w, 'o');
        w.Letter('h');
        w.Press(Key::Enter);
        w.Frames(2);
        const auto said = w.Voice().Texts();
        // Guards the index below, which would wrap round to a huge number with fewer than two
        // texts.
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said[said.size() - 2], "The 3D sound file could not be read. The sound stays in stereo.");
        EXPECT_EQ(said.back(), "Headphones (3D sound), switch, off, 7 of 20") << "the switch went back off";
        // A refused switch leaves nothing stored either, so preference, toggle and mix all agree
        // on stereo.
        EXPECT_FALSE(earshot::App::Preferences().Headphones());
        EXPECT_FALSE(Control<engine::Toggle>(w, "Headphones (3D sound)")->IsOn());
        EXPECT_FALSE(w.audio.Headphones());
    }
}

// ---------------------------------------------------------------- reading pages

TEST(Instructions, ShowMoreWalksThePanelsReadsEachAndStopsAtTheLast) {
    MenuWorld w;
    w.ToMenu();
    OpenFromMain(w, 'i');
    auto* pager = w.world.FindObjectOfType<earshot::InstructionsMenu>();
    ASSERT_TRUE(pager);
    auto* more = Control<engine::Button>(w, "Show more");
    ASSERT_TRUE(more);
    int panels = 0;
    while (w.world.Find("Instruction " + std::to_string(panels + 1)) || panels == 0) {
        if (panels > 0 && !w.world.Find("Instruction " + std::to_string(panels + 1))) break;
        // Panel names count from 1 and CurrentIndex from 0. After the first click panels is 1, the
        // index is 1 and the panel in sight is Instruction 2, so after a click that moves on, the
        // count equals the new index.
        ++panels;
        if (!more->IsInteractable()) break;
        more->Click();
        w.Frames(2);
        if (more->IsInteractable() || pager->CurrentIndex() == panels) {
            auto* shown = w.world.Find("Instruction " + std::to_string(pager->CurrentIndex() + 1));
            ASSERT_TRUE(shown);
            // Comparing the first 20 characters is enough to tell the panel, and substr copes with
            // a shorter text.
            EXPECT_EQ(Last(w).substr(0, 20), shown->GetComponent<engine::Label>()->Text().substr(0, 20));
        }
    }
    EXPECT_FALSE(more->IsInteractable()) << "the last panel: nothing more to show";
    // An index of 2 means at least three panels, so the walk has really moved more than once.
    EXPECT_GE(pager->CurrentIndex(), 2);
    w.Press(Key::Escape);
    w.Letter('i');
    w.Press(Key::Enter);
    // Opening the page again starts over at the first panel, with the button usable again, instead
    // of staying where the player left off.
    EXPECT_EQ(pager->CurrentIndex(), 0);
    EXPECT_TRUE(more->IsInteractable());
    EXPECT_TRUE(w.world.Find("Instruction 1"));
}

TEST(AboutPage, TextsAreJoinedOnScreenWithLineFeedsAndSpokenStraightOn) {
    // With two or more texts each one is followed by five line feeds, the last included; a single
    // text, as in the third check, gets none.
    EXPECT_EQ(earshot::AboutText::Shown({"A", "B"}), "A\n\n\n\n\nB\n\n\n\n\n");
    EXPECT_EQ(earshot::AboutText::Spoken({"A", "B"}), "AB");
    EXPECT_EQ(earshot::AboutText::Shown({"A"}), "A");
    MenuWorld w;
    w.ToMenu();
    OpenFromMain(w, 'a');
    auto* version = w.world.Find("Version");
    ASSERT_TRUE(version);
    // The two forms differ by the colon, which is only in the spoken one.
    EXPECT_EQ(version->GetComponent<engine::AccessibleElement>()->SpokenLabel(), "Version: " + w.world.App().Version());
    EXPECT_EQ(version->GetComponent<engine::Label>()->Text(), "Version " + w.world.App().Version());
    auto* about = w.world.Find("About Text");
    ASSERT_TRUE(about);
    EXPECT_NE(about->GetComponent<engine::AccessibleElement>()->SpokenLabel().find("play by ear"), std::string::npos);
}

} // namespace
