// The front door, walked as a player walks it: the real start-up, splash and menu scene, keys and
// fingers through the input routing, and what the screen reader says read from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Level.h"
#include "content/Levels.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Label.h"
#include "support/MenuWorld.h"
#include "ui/menus/LevelContainer.h"
#include "ui/menus/MenuNavigator.h"

using earshot::MenuPageId;
using earshot::Preferences;
using engine::Key;
using testing_support::MenuWorld;
using Texts = std::vector<std::string>;

namespace {

// The navigator is looked up on each call, so a test that leaves the menu and comes back gets the
// one that is there now. The result is dereferenced unchecked: call this only while a scene with a
// navigator is loaded.
earshot::MenuNavigator& Nav(MenuWorld& w) { return *w.world.FindObjectOfType<earshot::MenuNavigator>(); }

// The last thing said.
std::string Last(MenuWorld& w) { return w.Voice().LastText(); }

TEST(Menu, AFreshPlayerHearsTheIntroductionAndIsInTheFirstTutorialAfterThreePressesOfEnter) {
    MenuWorld w;
    w.Frames(2);
    const Texts intro = w.SaidSince(0);
    ASSERT_EQ(intro.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a starts-with test; the
    // rest of the introduction is free to change.
    EXPECT_EQ(intro[0].rfind("Earshot.", 0), 0u) << intro[0];
    w.ToMenu();
    size_t mark = 0;
    EXPECT_EQ(w.SaidSince(1), (Texts{"Main menu", "Play, 1 of 9"}));
    EXPECT_EQ(MenuWorld::Values("music", "name"), (Texts{"Main Theme"})) << "the menu plays its theme";
    mark = w.Mark();
    w.Press(Key::Enter);
    EXPECT_EQ(w.SaidSince(mark), (Texts{"Game mode", "Story, 1 of 3"}));
    mark = w.Mark();
    w.Press(Key::Enter);
    // The total is worked out from the level list, three stars for each level that has stars, so
    // adding a level does not break the test.
    EXPECT_EQ(w.SaidSince(mark), (Texts{"Story levels. 0 of " + std::to_string(3 * earshot::App::Levels().GetLevelCountWithStars()) +
                                            " stars earned",
                                        "Tutorial 1: Listen, 1 of 3"}))
        << "the total of stars with the title, then one level, Practice and Back";
    w.Press(Key::Enter);
    // The main scene is in before its environment, so the scene's name alone would be true too
    // early; the switch must be over as well.
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
    ASSERT_TRUE(earshot::App::SelectedLevel());
    EXPECT_EQ(earshot::App::SelectedLevel()->Index, 1);
}

TEST(Menu, AReturningPlayerFindsTheLevelSelectListingEveryReachedLevelAndTheNextWithTheFocusOnTheNext) {
    MenuWorld w([](Preferences& p) {
        // Progress 5 makes the level with Index 6 the furthest one reached, and that is where the
        // focus must land.
        p.SetStoryModeProgress(5);
        // A rating gives one star for each bit set: 7 is binary 111, three stars, and 5 is 101,
        // two stars. Together they make the 5 stars expected in the title.
        p.SetStarRating(*earshot::App::Levels().GetLevel(4), 7);
        p.SetStarRating(*earshot::App::Levels().GetLevel(5), 5);   // level passed and performance: two stars
    });
    w.ToMenu();
    w.Press(Key::Enter);
    size_t mark = w.Mark();
    w.Press(Key::Enter);
    const int most = 3 * earshot::App::Levels().GetLevelCountWithStars();
    EXPECT_EQ(w.SaidSince(mark), (Texts{"Story levels. 5 of " + std::to_string(most) + " stars earned",
                                        "Level 3: Heavy Footsteps, 0 stars, 6 of 8"}));

    auto* container = w.world.FindObjectOfType<earshot::LevelContainer>();
    ASSERT_TRUE(container);
    Texts listed;
    // The objects are named by Index, while the spoken titles number tutorials and levels apart:
    // "Level 6" here is read as "Level 3: Heavy Footsteps". Six levels plus Practice and Back give
    // the 8 in the spoken position.
    for (auto* child : container->Object().Children()) listed.push_back(child->Name());
    EXPECT_EQ(listed, (Texts{"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6"}));
    EXPECT_EQ(container->FurthestLevel()->Name(), "Level 6");

    // Up walks the list with each level's stars; the total is on the page.
    w.Press(Key::Up);
    EXPECT_EQ(Last(w), "Level 2: Echoes in the Dark, 2 stars, 5 of 8");
    w.Press(Key::Up);
    EXPECT_EQ(Last(w), "Level 1: The Cave Mouth, 3 stars, 4 of 8");
    auto* total = w.world.Find("Total Stars");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->GetComponent<engine::AccessibleElement>()->SpokenLabel(),
              "5 of " + std::to_string(most) + " stars earned");

    w.Press(Key::Enter);
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
    // Two presses of Up went from Index 6 to Index 4, so this shows that Enter opens the focused
    // level and not the furthest one.
    EXPECT_EQ(earshot::App::SelectedLevel()->Index, 4);
}

TEST(Menu, ArrowsWrapHomeAndEndGoToTheEndsLettersJumpAndEscapeGoesBackOnePage) {
    MenuWorld w;
    w.ToMenu();
    struct Step {
        Key key;
        char letter;
        std::string said;
    };
    // Each step starts from the focus the one before left, so the order matters. Up from Play
    // wraps to 9 of 9 and Down from there returns to 1. The P key has a code of its own but still
    // jumps by its letter. The last step leaves the focus on Instructions, which the Enter further
    // down relies on.
    const std::vector<Step> steps{
        {Key::Down, 0, "Hats, 2 of 9"},       {Key::Up, 0, "Play, 1 of 9"},
        {Key::Up, 0, "Quit, 9 of 9"},         {Key::Down, 0, "Play, 1 of 9"},
        {Key::End, 0, "Quit, 9 of 9"},        {Key::Home, 0, "Play, 1 of 9"},
        {Key::Letter, 'c', "Credits, 7 of 9"}, {Key::Letter, 'm', "Music Room, 3 of 9"},
        {Key::P, 'p', "Play, 1 of 9"},        {Key::Letter, 'i', "Instructions, 5 of 9"},
    };
    for (const auto& s : steps) {
        w.Press(s.key, s.letter);
        EXPECT_EQ(Last(w), s.said) << "after key " << static_cast<int>(s.key) << " '" << s.letter << "'";
    }

    // A letter no label starts with says nothing and leaves the focus.
    size_t mark = w.Mark();
    w.Letter('z');
    EXPECT_TRUE(w.SaidSince(mark).empty());

    // Escape on the main page does nothing; on a page opened from it, it goes back.
    w.Press(Key::Escape);
    // The mark dates from before the letter, so this covers both presses. It stays in use for the
    // next Enter too, which is why the first text since then has to be the title of the page.
    EXPECT_TRUE(w.SaidSince(mark).empty());
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main);
    w.Press(Key::Enter);   // Instructions
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Instructions);
    EXPECT_EQ(w.SaidSince(mark).front(), "Instructions");
    mark = w.Mark();
    w.Press(Key::Escape);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main);
    EXPECT_EQ(w.SaidSince(mark), (Texts{"Main menu", "Instructions, 5 of 9"})) << "back where the page was opened from";
    // Backspace does the same, two pages deep.
    w.Press(Key::Home);
    w.Press(Key::Enter);
    w.Press(Key::Enter);
    EXPECT_EQ(Nav(w).Stack(), (std::vector<MenuPageId>{MenuPageId::Main, MenuPageId::GameMode, MenuPageId::LevelSelect}));
    w.Press(Key::Backspace);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::GameMode);
    w.Press(Key::Backspace);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main);
}

TEST(Menu, EndlessIsUnavailableBeforeItOpensAndAPressSaysSo) {
    // The two values on either side of the limit: 9 keeps Endless shut and 10 opens it.
    for (int progress : {9, 10}) {
        SCOPED_TRACE(progress);
        MenuWorld w([progress](Preferences& p) {
            p.SetStoryModeProgress(progress);
            // With these pop-ups marked as already shown, none of them opens over a page and takes
            // the key presses meant for it.
            p.SetEndlessUnlockedPopUpShown(true);
            p.SetEndlessMenuPopUpShown(true);
            p.SetEndlessSpoilerPopUpShown(true);
        });
        w.ToMenu();
        w.Press(Key::Enter);
        w.Press(Key::Down);
        const bool open = progress >= 10;
        const std::string locked = "Endless, unavailable, 2 of 3. Win The Village Gate to open it.";
        EXPECT_EQ(Last(w), open ? "Endless, 2 of 3" : locked);
        size_t mark = w.Mark();
        w.Press(Key::Enter);
        if (open) {
            EXPECT_EQ(Nav(w).Current(), MenuPageId::Endless);
            w.Press(Key::Enter);   // Begin the challenge
            ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
            EXPECT_TRUE(earshot::IsEndless(*earshot::App::SelectedLevel()));
        } else {
            EXPECT_EQ(Nav(w).Current(), MenuPageId::GameMode);
            EXPECT_EQ(w.SaidSince(mark), (Texts{locked})) << "a press says again what opens it";
        }
    }
}

TEST(Menu, TheSplashIgnoresATapBeforeTwoSecondsOfRealTime) {
    for (double after : {1.9, 2.0}) {
        SCOPED_TRACE(after);
        MenuWorld w;
        // The splash starts as it speaks; the tap is recognised when the finger lifts.
        ASSERT_TRUE(w.RunUntil([&] { return !w.SaidSince(0).empty(); }));
        const double start = engine::Trace::Lines().back().value("real", 0.0);
        // The tap takes frames of its own before the finger lifts, so the wait stops two steps
        // short of the wanted moment. The 1e-9 keeps rounding in the summed times from costing one
        // more frame.
        w.RunUntil([&] { return w.Now() >= start + after - 2 * MenuWorld::kStep - 1e-9; });
        w.FingerTap({270, 480});
        EXPECT_EQ(w.Switching(), after >= 2.0) << "tapped " << w.Now() - start << " s after the start";
    }
}

TEST(Menu, WithTheIntroductionOffTheSplashSaysNothingAndGoesStraightOn) {
    MenuWorld w([](Preferences& p) { p.SetShowIntroduction(false); });
    // At the splash's first frame: the start-up's own frames come first.
    ASSERT_TRUE(w.RunUntil([&] { return w.Switching(); }, 3 * MenuWorld::kStep));
    // Getting here within three steps shows that the splash waited neither for a tap nor for its
    // two seconds.
    EXPECT_TRUE(w.SaidSince(0).empty());
    auto* intro = w.world.Find("Introduction");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->GetComponent<engine::Label>()->GetColor().a, 0.0f);
    EXPECT_TRUE(w.RunUntil([&] { return w.SceneIs("Menu"); }));
}

TEST(Menu, TheStoryFinishedPopUpComesFirstThenTheEndlessOneAndNeitherComesBack) {
    // At 23 both pop-ups are due at once, which is what makes their order visible; at 22 only the
    // Endless one is.
    MenuWorld w([](Preferences& p) { p.SetStoryModeProgress(23); });
    w.ToMenu();
    w.Seconds(2);
    auto said = w.SaidSince(0);
    EXPECT_NE(std::find(said.begin(), said.end(), "The story is finished"), said.end());
    EXPECT_EQ(std::find(said.begin(), said.end(), "Endless mode is open"), said.end()) << "the second waits";
    EXPECT_TRUE(w.world.Find("Story Finished Pop Up"));
    EXPECT_EQ(Last(w), "Close, 1 of 1") << "read from the top, ending on its button";
    size_t mark = w.Mark();
    // Enter closes the first pop-up through its focused button, and only then may the second open.
    // The new mark keeps the texts of the first out of the search.
    w.Press(Key::Enter);
    w.Seconds(2);
    said = w.SaidSince(mark);
    EXPECT_FALSE(w.world.Find("Story Finished Pop Up"));
    EXPECT_NE(std::find(said.begin(), said.end(), "Endless mode is open"), said.end());
    Preferences& prefs = earshot::App::Preferences();
    EXPECT_TRUE(prefs.StoryModeFinishedPopUpShown());
    EXPECT_TRUE(prefs.EndlessUnlockedPopUpShown());

    // Closed, the page beneath comes back; a new menu start shows neither.
    w.Press(Key::Enter);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main);
    EXPECT_EQ(Last(w), "Play, 1 of 9");
    // Switching from the menu to the menu builds the scene anew, while the preferences keep the
    // two flags checked above; they are what holds the pop-ups back.
    earshot::App::SceneSwitcher().SwitchToScene("Menu");
    ASSERT_TRUE(w.RunUntil([&] { return !w.Switching(); }));
    w.Seconds(2);
    EXPECT_FALSE(w.world.Find("Story Finished Pop Up"));
    EXPECT_FALSE(w.world.Find("Endless Unlocked Pop Up"));
}

TEST(Menu, AtProgressTwentyTwoOnlyTheEndlessPopUpIsShown) {
    MenuWorld w([](Preferences& p) { p.SetStoryModeProgress(22); });
    w.ToMenu();
    w.Seconds(2);
    EXPECT_FALSE(earshot::App::Preferences().StoryModeFinishedPopUpShown());
    EXPECT_TRUE(w.world.Find("Endless Unlocked Pop Up"));
}

TEST(Menu, PopUpsSoundOnlyWithTheScreenReaderOff) {
    for (bool readerOn : {false, true}) {
        SCOPED_TRACE(readerOn);
        // Progress 10 opens Endless but does not finish the story, so a single pop-up comes and
        // each sound can be counted as one.
        MenuWorld w([](Preferences& p) { p.SetStoryModeProgress(10); }, readerOn);
        w.ToMenu();
        w.Seconds(1);
        ASSERT_TRUE(w.world.Find("Endless Unlocked Pop Up"));
        w.Click(w.CentreOf("Endless Unlocked Pop Up Close"));
        EXPECT_FALSE(w.world.Find("Endless Unlocked Pop Up"));
        const auto sfx = w.SfxSince(0);
        const auto count = [&](const char* name) { return std::count(sfx.begin(), sfx.end(), name); };
        EXPECT_EQ(count("Pop Up Open"), readerOn ? 0 : 1);
        EXPECT_EQ(count("Pop Up Close"), readerOn ? 0 : 1);
        EXPECT_EQ(count("Button Click"), readerOn ? 0 : 1);
    }
}

TEST(Menu, WithTheReaderOnATapFocusesADoubleTapActivatesAndASwipeMoves) {
    MenuWorld w;
    w.ToMenu();
    const engine::Vec2 hats = w.CentreOf("Hats");
    w.FingerTap(hats);
    EXPECT_EQ(Last(w), "Hats, 2 of 9");
    EXPECT_EQ(Nav(w).Current(), MenuPageId::Main) << "a single tap only focuses";
    // A swipe right moves to the next control.
    w.Finger(engine::FingerAction::Down, {100, 500});
    w.Frames(2);
    w.Finger(engine::FingerAction::Move, {250, 505});
    w.Frames(2);
    w.Finger(engine::FingerAction::Up, {300, 505});
    w.Frames(2);
    EXPECT_EQ(Last(w), "Music Room, 3 of 9");
    // A double tap anywhere uses the focused control.
    w.Seconds(0.5);
    // The pause before this keeps the swipe apart from the taps; the taps themselves come two
    // frames apart, close enough to count as one double tap.
    w.FingerTap({270, 900});
    w.Frames(2);
    w.FingerTap({270, 900});
    w.Frames(4);
    EXPECT_EQ(Nav(w).Current(), MenuPageId::MusicRoom);
}

TEST(Menu, WithTheReaderOffAClickUsesTheControl) {
    MenuWorld w({}, false);
    w.ToMenu();
    w.Click(w.CentreOf("Play"));
    EXPECT_EQ(Nav(w).Current(), MenuPageId::GameMode);
}

TEST(Menu, TheQuitButtonFollowsTheScreenReaderAndQuits) {
    MenuWorld w;
    w.ToMenu();
    ASSERT_TRUE(w.world.Find("Quit"));
    // F2 turns the screen reader off and on again, and the button has to follow while the page is
    // open, not just when it is built.
    w.Press(Key::F2);
    EXPECT_FALSE(w.world.Find("Quit")) << "hidden with the reader off";
    w.Press(Key::F2);
    ASSERT_TRUE(w.world.Find("Quit"));
    w.Press(Key::End);
    EXPECT_EQ(Last(w), "Quit, 9 of 9");
    w.Press(Key::Enter);
    EXPECT_TRUE(w.world.App().QuitRequested());
}

TEST(Menu, BackToTheMenuFromALevelLandsOnTheLevelSelect) {
    MenuWorld w([](Preferences& p) { p.SetStoryModeProgress(4); });
    w.ToMenu();
    w.Press(Key::Enter);
    w.Press(Key::Enter);
    w.Press(Key::Enter);   // the furthest level, Index 5
    ASSERT_TRUE(w.RunUntil([&] { return earshot::GameManager::Instance() && !w.Switching(); }));
    size_t mark = w.Mark();
    earshot::GameManager::Instance()->BackToMenu();
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Menu") && !w.Switching(); }));
    w.Seconds(0.5);
    // The whole path is rebuilt, not just the last page, so that going back leads through Game
    // mode to the main page.
    EXPECT_EQ(Nav(w).Stack(), (std::vector<MenuPageId>{MenuPageId::Main, MenuPageId::GameMode, MenuPageId::LevelSelect}));
    const auto said = w.SaidSince(mark);
    // Fewer than two texts must end the test here: the size is unsigned, and size() - 2 would wrap
    // round to a huge index.
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2].rfind("Story levels. 0 of ", 0), 0u) << said[said.size() - 2];
    // Progress 4 lists the levels up to Index 5, and Practice and Back make seven entries; the
    // focus is on the furthest level, the fifth.
    EXPECT_EQ(said.back(), "Level 2: Echoes in the Dark, 0 stars, 5 of 7");
}

} // namespace
