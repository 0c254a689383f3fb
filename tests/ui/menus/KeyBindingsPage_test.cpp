// The keys page of the real menu, worked with the keyboard as a player without sight works it: what
// it says is read from the speech trace, and a chosen key is tried in a real run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputRouter.h"
#include "engine/log/Log.h"
#include "support/MenuWorld.h"
#include "support/StoryWorld.h"
#include "support/TempDir.h"

namespace {

using engine::Key;
using engine::KeyAction;
using engine::KeyId;
using testing_support::MenuWorld;
using testing_support::StoryWorld;

// From the main menu to the keys page: Options, then its Keys button (the first control starting with K).
void OpenKeysPage(MenuWorld& menu) {
    menu.ToMenu();
    menu.Letter('o');
    menu.Press(Key::Enter);
    menu.Letter('k');
    menu.Press(Key::Enter);
    // Lets the page open and its first words be spoken before the caller reads the speech or
    // presses a key.
    menu.Seconds(0.5);
}

// Silence gives an empty text, so a missing announcement fails the comparison, where back() on an
// empty list would be undefined.
std::string Last(const std::vector<std::string>& said) { return said.empty() ? std::string() : said.back(); }

TEST(KeyBindingsPage, OpensFromTheOptionsWithEachActionAndItsKey) {
    MenuWorld menu;
    const size_t mark = menu.Mark();
    OpenKeysPage(menu);
    const auto said = menu.SaidSince(mark);
    // Stops here if too little was said, since size() - 2 would wrap round to a huge index.
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2], "Keys. Choose an action, then press the key you want for it.");
    EXPECT_EQ(said.back(), "Swipe up: Up, 1 of 11");
    size_t walk = menu.Mark();
    for (int i = 0; i < 5; ++i) menu.Press(Key::Down);
    // The full list is compared, so each press must say exactly one line: five presses, entries 2
    // to 6.
    EXPECT_EQ(menu.SaidSince(walk), (std::vector<std::string>{"Swipe down: Down, 2 of 11", "Swipe left: Left, 3 of 11",
                                                              "Swipe right: Right, 4 of 11", "Tap and hold: Space, 5 of 11",
                                                              "Pause: P, 6 of 11"}));
}

TEST(KeyBindingsPage, EnterThenAKeyRebindsItAndTheNewKeyIsSaid) {
    MenuWorld menu;
    OpenKeysPage(menu);
    size_t mark = menu.Mark();
    menu.Press(Key::Enter);
    // Enter does not change the binding yet. It only makes the page wait for the next key, and the
    // prompt names the key that Escape would keep.
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Press a key for Swipe up. Escape keeps Up.");
    mark = menu.Mark();
    menu.Letter('i');
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Swipe up: I");
    // This is the live table that the input router uses, not a copy shown by the page.
    auto& bindings = menu.platform.Input().Bindings();
    EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeUp), KeyId::Letter('i'));
    // The letter went to the binding, not to the menu's letter search.
    mark = menu.Mark();
    // Home works as a menu key again, which shows that the page has stopped waiting for a key. The
    // entry is read afresh with its new key.
    menu.Press(Key::Home);
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Swipe up: I, 1 of 11");
}

TEST(KeyBindingsPage, AKeyInUseOrKeptIsRefusedByNameAndEscapeKeepsTheKey) {
    MenuWorld menu;
    OpenKeysPage(menu);
    auto& bindings = menu.platform.Input().Bindings();
    // Three kinds of answer are covered: keys held by another action, keys that cannot be chosen
    // at all, and Escape, which gives up the choice.
    const struct {
        Key key;
        std::string said;
    } cases[] = {
        {Key::Space, "Space is already used by Tap and hold."},
        {Key::Digit1, "1 is already used by Say lives."},
        {Key::F2, "F2 cannot be chosen."},
        {Key::Backspace, "Backspace cannot be chosen."},
        {Key::Escape, "Swipe up stays Up."},
    };
    for (const auto& c : cases) {
        menu.Press(Key::Enter);
        // Marked after Enter, so that the prompt is not taken for the answer to the key.
        const size_t mark = menu.Mark();
        menu.Press(c.key);
        EXPECT_EQ(Last(menu.SaidSince(mark)), c.said);
        EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeUp), KeyId::Named(Key::Up)) << c.said;
    }
    // None of them did its usual work: the reader is still on, and the page still open.
    EXPECT_TRUE(menu.platform.Reader().IsEnabled());
    // The step from entry 1 to entry 2 shows that the focus stayed on the first action through all
    // the refusals.
    const size_t mark = menu.Mark();
    menu.Press(Key::Down);
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Swipe down: Down, 2 of 11");
}

TEST(KeyBindingsPage, DefaultKeysBringsEveryKeyBack) {
    MenuWorld menu;
    OpenKeysPage(menu);
    auto& bindings = menu.platform.Input().Bindings();
    menu.Press(Key::Enter);
    menu.Letter('i');
    menu.Press(Key::Down);
    menu.Press(Key::Enter);
    menu.Letter('j');
    // At least one key must really differ from its default, or restoring the defaults would prove
    // nothing.
    ASSERT_EQ(bindings.KeyFor(KeyAction::SwipeDown), KeyId::Letter('j'));
    // No key is being waited for now, so the letter goes to the menu's search and moves to the
    // control that starts with D.
    menu.Letter('d');
    const size_t mark = menu.Mark();
    menu.Press(Key::Enter);
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Default keys restored.");
    // Goes through every action, so the ones that were not rebound are checked as well.
    for (KeyAction a : engine::kKeyActions) EXPECT_EQ(bindings.KeyFor(a), engine::KeyBindings::DefaultKey(a));
    menu.Press(Key::Home);
    EXPECT_EQ(Last(menu.SaidSince(mark)), "Swipe up: Up, 1 of 11");
}

TEST(KeyBindingsPage, ChosenKeysSurviveARestart) {
    // Declared before the menus so that it is destroyed after them, and the folder outlives
    // everything that uses it.
    testing_support::TempDir dir;
    const auto data = dir.Path() / "data";
    {
        // The inner block ends the first menu before the second is made, like closing the program
        // and starting it again on the same data folder.
        MenuWorld menu({}, true, &data);
        OpenKeysPage(menu);
        menu.Press(Key::Enter);
        menu.Letter('i');
        ASSERT_EQ(menu.platform.Input().Bindings().KeyFor(KeyAction::SwipeUp), KeyId::Letter('i'));
    }
    MenuWorld again({}, true, &data);
    // Checked before the keys page is opened: the stored key must be in force from the start, not
    // only once the page has been visited.
    EXPECT_EQ(again.platform.Input().Bindings().KeyFor(KeyAction::SwipeUp), KeyId::Letter('i'));
    const size_t mark = again.Mark();
    OpenKeysPage(again);
    EXPECT_EQ(Last(again.SaidSince(mark)), "Swipe up: I, 1 of 11");
}

TEST(KeyBindingsPage, AReboundKeyPlaysItsActionInARunAndTheOldKeyNoLonger) {
    auto level = StoryWorld::SimpleLevel();
    // Holds the first enemy back, so that the presses below meet an empty field.
    level.EnemySpawnData.front().WaitTime = 30;
    StoryWorld run(level);
    auto& input = run.platform.Input();
    // A refused binding would leave the default key in place and make the rest of the test
    // meaningless, so both outcomes are checked first.
    ASSERT_EQ(input.Bindings().Bind(KeyAction::SwipeUp, KeyId::Letter('i')).outcome, engine::KeyBindings::Outcome::Bound);
    ASSERT_EQ(input.Bindings().Bind(KeyAction::Press, KeyId::Letter('h')).outcome, engine::KeyBindings::Outcome::Bound);
    ASSERT_TRUE(run.UntilPlaying());
    // Sends the key down, lets the run go on for the given time, then sends the same event as a
    // release. The eight frames afterwards let one gesture finish before the next key.
    auto press = [&](Key key, char letter, double seconds) {
        engine::KeyEvent e;
        e.key = key;
        e.letter = letter;
        input.Handle(e, run.world.Time().RealTime());
        run.Seconds(seconds);
        e.down = false;
        input.Handle(e, run.world.Time().RealTime());
        run.Frames(8);
    };
    const size_t mark = StoryWorld::Mark();
    press(Key::Letter, 'i', 0.05);
    press(Key::Up, 0, 0.05);     // no longer a swipe
    press(Key::W, 'w', 0.05);    // still the second key for Up
    press(Key::Letter, 'h', 1.0);  // held: a hold
    EXPECT_EQ(StoryWorld::Values("gesture", "kind", mark), (std::vector<std::string>{"swipe", "swipe", "hold"}));
    // The hold adds no direction, so only the two swipes are listed.
    EXPECT_EQ(StoryWorld::Values("gesture", "direction", mark), (std::vector<std::string>{"Up", "Up"}));
}

TEST(KeyBindingsPage, SwappedKeysComeBackSwappedAndABrokenStoredKeyKeepsTheDefaultWithAMessage) {
    testing_support::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    // The first two entries swap two default keys. Loaded one at a time under the page's rule
    // against keys in use, the first would be refused because the other action still holds its
    // key. The last two are broken in different ways: "Nope" is no key's name, while F2 is a real
    // key that cannot be chosen.
    std::ofstream(data / "player.json") << nlohmann::json{{"format", "earshot settings"},
                                                          {"version", 1},
                                                          {"entries",
                                                           {{"KEY SwipeUp", "Down"},
                                                            {"KEY SwipeDown", "Up"},
                                                            {"KEY SwipeLeft", "Nope"},
                                                            {"KEY SwipeRight", "F2"}}}}
                                                              .dump();
    // Capture starts before the menu is made, because the stored keys are read while it is being
    // built. It is a global switch, so it is turned off again for the tests that follow.
    engine::Log::SetCapture(true);
    MenuWorld menu({}, true, &data);
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    auto& bindings = menu.platform.Input().Bindings();
    EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeUp), KeyId::Named(Key::Down));
    EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeDown), KeyId::Named(Key::Up));
    // Each broken entry falls back to the default of its own action and leaves the valid swap
    // untouched.
    EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeLeft), KeyId::Named(Key::Left));
    EXPECT_EQ(bindings.KeyFor(KeyAction::SwipeRight), KeyId::Named(Key::Right));
    // The message names both the stored text and the action, so that the bad entry can be found in
    // the file.
    EXPECT_NE(log.find("'Nope' stored for SwipeLeft"), std::string::npos) << log;
    EXPECT_NE(log.find("'F2' stored for SwipeRight"), std::string::npos) << log;
}

} // namespace
