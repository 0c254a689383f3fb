#include "engine/input/InputRouter.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/PlatformFixture.h"

namespace {

TEST(InputRouterGameKeys, DigitsGoToTheGameOncePerPressAndMakeNoTouch) {
    testing_support::PlatformFixture p;
    std::vector<engine::Key> heard;
    p.input.OnGameKey.Add([&](engine::Key k) { heard.push_back(k); });
    p.reader.PauseReading();   // in play: the arrows would swipe
    for (auto key : {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3}) p.Key(key);
    p.input.Handle(engine::KeyEvent{engine::Key::Digit1, true, false, true}, 0);   // auto-repeat
    p.Frame(6);
    EXPECT_EQ(heard, (std::vector<engine::Key>{engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3}));
    EXPECT_FALSE(p.input.Synth().Busy());
    EXPECT_EQ(p.touches.TouchCount(), 0);
}

} // namespace
