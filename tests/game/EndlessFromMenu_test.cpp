// A player's whole way through an endless challenge, by keys from the menu: the game mode page,
// the endless page, the begin button, a run in which nothing is cast, and the results read out.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/EndlessManager.h"
#include "game/GameManager.h"
#include "support/MenuWorld.h"

namespace {

using engine::Key;
using testing_support::MenuWorld;

TEST(EndlessFromMenu, AChallengeBegunByKeysEndsInTheResultsReadAloud) {
    MenuWorld w([](earshot::Preferences& p) {
        p.SetStoryModeProgress(23);
        p.SetLevelsTriedProgress(23);
        p.SetEndlessUnlockedPopUpShown(true);
        p.SetStoryModeFinishedPopUpShown(true);
        p.SetEndlessMenuPopUpShown(true);
        p.SetHiScore(500);
    });
    w.ToMenu();
    w.Press(Key::Down);    // past Continue
    w.Press(Key::Enter);   // Play
    w.Press(Key::Down);    // Endless
    w.Press(Key::Enter);
    w.Press(Key::Enter);   // Begin the challenge
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Game") && !w.Switching(); }));
    auto* game = earshot::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsEndlessMode());

    // Nothing is cast: the first chunk's elementals walk in and take every life.
    ASSERT_TRUE(w.RunUntil([] { return earshot::GameManager::Instance()->RunEnded(); }, 180));
    game = earshot::GameManager::Instance();
    EXPECT_EQ(game->State(), earshot::RunState::PostEndless);
    const size_t end = w.Mark();
    w.Seconds(2);
    const auto said = w.SaidSince(end);
    auto saidStarting = [&](const std::string& start) {
        return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(saidStarting("The endless run is over")) << testing::PrintToString(said);
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& s) {
        return s.find("Enemies defeated: 0. Time survived: ") != std::string::npos;
    })) << testing::PrintToString(said);
    EXPECT_TRUE(saidStarting("Score: 0")) << "no points, no new high score";
    EXPECT_EQ(earshot::App::Preferences().HiScore(), 500);

    // Back to the menu from the results: the second button.
    w.Press(Key::Down);
    w.Press(Key::Enter);
    ASSERT_TRUE(w.RunUntil([&] { return w.SceneIs("Menu") && !w.Switching(); }));
}

} // namespace
