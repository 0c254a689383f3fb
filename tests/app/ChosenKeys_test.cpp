// The keys a player chooses, through the executable: the keys that work the menus stay theirs, and
// a stored set of keys that leaves an action without one is said, not only logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameStart.h"

namespace {

using Outcome = testing_support::ShellRun;

long Count(const std::vector<std::string>& said, const std::string& text) {
    return std::count(said.begin(), said.end(), text);
}

class ChosenKeys : public ::testing::Test {
protected:
    testing_support::GameStart game;
};

TEST_F(ChosenKeys, EnterIsRefusedOnTheKeysPageAndTheNextStartStillGoesOnWithIt) {
    // Options, Keys, Enter on "Swipe up", then Enter as its key.
    Outcome page = game.Run("--seconds 6 --keys 2.5:Return,3.5:O,3.7:Return,4.1:K,4.3:Return,5.2:Return,5.5:Return");
    ASSERT_EQ(page.exitCode, 0) << page.output;
    const auto said = page.Field("speech", "text");
    EXPECT_EQ(Count(said, "Enter cannot be chosen."), 1) << page.output;
    EXPECT_FALSE(game.Saved().contains("KEY SwipeUp")) << game.Saved().dump();

    Outcome next = game.Run("--seconds 5 --keys 2.5:Return");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(Count(next.Field("speech", "text"), "Main menu"), 1) << "Enter goes on from the splash";
}

// A settings file from before Enter was kept for the menus, or written by hand.
TEST_F(ChosenKeys, AStoredEnterForASwipeIsSetAsideAndEnterGoesOnFromTheSplash) {
    game.Save({{"KEY SwipeUp", "Enter"}});
    Outcome run = game.Run("--seconds 5 --keys 2.5:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.Field("speech", "text"), "Main menu"), 1) << run.output;
    EXPECT_TRUE(run.Field("gesture", "direction").empty()) << "Enter made no swipe";
    EXPECT_NE(run.output.find("the key 'Enter' stored for SwipeUp"), std::string::npos) << run.output;
}

TEST_F(ChosenKeys, AnActionLeftWithoutAKeyIsSaidOnceAtTheStart) {
    const struct {
        const char* stored;   // the action given another's default key
        const char* key;
        std::vector<std::string> said;
    } cases[] = {
        {"KEY SwipeUp", "Space", {"Tap and hold has no key. Choose one on the Keys page of the options."}},
        {"KEY Pause", "1", {"Say lives has no key. Choose one on the Keys page of the options."}},
        {"KEY SwipeUp", "I", {}},   // a free key: nothing to say
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.key);
        game.Save({{c.stored, c.key}});
        // Through the splash to the menu and into a story level, where a scene change could say it again.
        Outcome run = game.Run("--seconds 9 --keys 2.5:Return,4:Return,5:Return,6:Return");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<std::string> noKey;
        for (const auto& text : run.Field("speech", "text")) {
            if (text.find("has no key") != std::string::npos) noKey.push_back(text);
        }
        EXPECT_EQ(noKey, c.said) << run.output;
    }
}

TEST_F(ChosenKeys, TheKeysPageShowsTheActionWithoutAKeyAndAKeyChosenThereEndsTheMessage) {
    game.Save({{"KEY SwipeUp", "Space"}});
    // Options, Keys, T for "Tap and hold", Enter, then X as its key.
    Outcome page = game.Run("--seconds 7 --keys 2.5:Return,3.5:O,3.7:Return,4.1:K,4.3:Return,5:T,5.5:Return,6:X");
    ASSERT_EQ(page.exitCode, 0) << page.output;
    const auto said = page.Field("speech", "text");
    EXPECT_EQ(Count(said, "Tap and hold: no key, 5 of 11"), 1) << page.output;
    EXPECT_EQ(Count(said, "Tap and hold: X"), 1) << page.output;

    Outcome next = game.Run("--seconds 3");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    for (const auto& text : next.Field("speech", "text")) EXPECT_EQ(text.find("has no key"), std::string::npos) << text;
}

} // namespace
