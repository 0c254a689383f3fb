/*
 * Sends keys through a PlatformFixture and checks what each one becomes: a game key, a menu step,
 * a pause or a touch. The outcome depends on the reader as well as the key: while it reads a page
 * the menu keys go to the menus, and after PauseReading the same keys act on the game. The
 * listeners write into locals of each test, so the expected lists show both order and number of
 * presses.
 */
#include "engine/input/InputRouter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/accessibility/UiFactory.h"
#include "support/PlatformFixture.h"

namespace {

TEST(InputRouterGameKeys, DigitsGoToTheGameOncePerPressAndMakeNoTouch) {
    testing_support::PlatformFixture p;
    std::vector<engine::Key> heard;
    p.input.OnGameKey.Add([&](engine::Key k) { heard.push_back(k); });
    p.reader.PauseReading();   // in play: the arrows would swipe
    for (auto key : {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3}) p.Key(key);
    // Sent straight to Handle with the repeat flag set; heard must stay at three entries, with no
    // second Digit1.
    p.input.Handle(engine::KeyEvent{engine::Key::Digit1, true, false, true}, 0);   // auto-repeat
    p.Frame(6);
    EXPECT_EQ(heard, (std::vector<engine::Key>{engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3}));
    EXPECT_FALSE(p.input.Synth().Busy());
    EXPECT_EQ(p.touches.TouchCount(), 0);
}

} // namespace

namespace {

// A small page with two buttons, so the menus take the keys.
struct TwoButtons {
    explicit TwoButtons(testing_support::PlatformFixture& p) {
        auto& canvas = engine::UiFactory::MakeCanvas(p.world, "Canvas");
        engine::UiFactory::MakeButton(p.world, canvas, "First", {20, 100, 240, 80}, "First");
        engine::UiFactory::MakeButton(p.world, canvas, "Second", {20, 200, 240, 80}, "Second");
        // Runs one frame with both buttons in place before a test sends its first key.
        p.Frame();
    }
};

TEST(InputRouterBindings, AnActionBoundToAMenuKeyLeavesTheMenusWorkingAndPlaysItInPlay) {
    testing_support::PlatformFixture p;
    TwoButtons page(p);
    std::vector<engine::Key> heard;
    p.input.OnGameKey.Add([&](engine::Key k) { heard.push_back(k); });
    int pauses = 0;
    p.reader.OnPauseGesture.Add([&] { ++pauses; });
    p.reader.SetRunTakesPause(true);
    auto& bindings = p.input.Bindings();
    using Outcome = engine::KeyBindings::Outcome;
    ASSERT_EQ(bindings.Bind(engine::KeyAction::SwipeDown, engine::KeyId::Letter('j')).outcome, Outcome::Bound);
    ASSERT_EQ(bindings.Bind(engine::KeyAction::SwipeUp, engine::KeyId::Letter('i')).outcome, Outcome::Bound);
    ASSERT_EQ(bindings.Bind(engine::KeyAction::ReadOut1, engine::KeyId::Named(engine::Key::Down)).outcome, Outcome::Bound);
    ASSERT_EQ(bindings.Bind(engine::KeyAction::Pause, engine::KeyId::Named(engine::Key::Up)).outcome, Outcome::Bound);
    p.Key(engine::Key::Down);
    p.Key(engine::Key::Up);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(pauses, 0);
    ASSERT_TRUE(p.reader.FocusedElement());
    // In play the same keys are the read-out and the pause.
    p.reader.PauseReading();
    p.Key(engine::Key::Down);
    p.Key(engine::Key::Up);
    // ReadOut1 reaches the game as Digit1 whatever key it is bound to, so Down is heard as Digit1,
    // while Up only raises the pause count.
    EXPECT_EQ(heard, (std::vector<engine::Key>{engine::Key::Digit1}));
    EXPECT_EQ(pauses, 1);
}

} // namespace
