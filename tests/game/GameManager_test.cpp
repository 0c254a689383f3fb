// The game scene controller as far as the combat needs it: the live instance, the mode and the
// start of gameplay.
#include <gtest/gtest.h>

#include "support/CombatWorld.h"

using testing_support::CombatOptions;
using testing_support::CombatWorld;

TEST(GameManager, TheInstanceIsTheLiveControllerAndAbsentOnceItsSceneIsGone) {
    CombatWorld w;
    EXPECT_EQ(earshot::GameManager::Instance(), w.gm);
    // The scene's builder does nothing, so no new controller appears in it and Instance has to
    // become null when the old scene goes.
    w.world.RegisterScene("Elsewhere", [](engine::World&, engine::Scene&) {});
    w.world.LoadSceneNow("Elsewhere");
    EXPECT_EQ(earshot::GameManager::Instance(), nullptr);
}

TEST(GameManager, ASecondControllerInTheSameSceneRemovesItself) {
    CombatWorld w;
    auto& second = w.world.CreateObject("Second");
    second.AddComponent<earshot::GameManager>();
    // The second controller's object is looked for after one frame, which gives its removal time
    // to happen. The first controller stays the instance.
    w.Frames(1);
    EXPECT_EQ(earshot::GameManager::Instance(), w.gm);
    EXPECT_EQ(w.world.Find("Second"), nullptr);
}

TEST(GameManager, TheGeneratedEndlessLevelMakesAnEndlessRun) {
    for (bool endless : {false, true}) {
        CombatWorld w({.endless = endless});
        EXPECT_EQ(w.gm->IsEndlessMode(), endless);
    }
}

TEST(GameManager, GameplayStartsWithTheSpellcasterOnAndTheQueueRunning) {
    CombatWorld w({.startGameplay = false});
    EXPECT_FALSE(w.gm->InGameplay());
    EXPECT_FALSE(w.Caster().Enabled()) << "no spells before the intro is over";
    // With the spellcaster off, the swipe must leave it still choosing, so no spell has been
    // picked.
    w.Swipe(earshot::SwipeDirection::Up);
    EXPECT_TRUE(w.Caster().ChoosingSpell());
    earshot::EnemySpawnData d;
    d.EnemiesToSpawn = {"Earth Tank"};
    // Queued before gameplay starts: the enemy counted three seconds after StartGameplay shows
    // that the queue runs from then on.
    w.Enemies().QueueEnemies({d});
    w.gm->StartGameplay();
    EXPECT_TRUE(w.gm->InGameplay());
    EXPECT_TRUE(w.Caster().Enabled());
    w.Seconds(3);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 1);
}

TEST(GameManager, ALevelThatStartsWithTheSuperSpellChargesTheGaugeHalfASecondIn) {
    CombatWorld w({.startGameplay = false});
    // A copy is changed and selected, leaving the original record as it was. This has to happen
    // before StartGameplay for the run to begin with the charge.
    auto level = std::make_shared<earshot::Level>(*earshot::App::SelectedLevel());
    level->StartWithSuperSpell = true;
    earshot::App::SetSelectedLevel(level);
    w.gm->StartGameplay();
    // Stops one step short of half a second, where the gauge must still be empty; the single frame
    // after it reaches the moment of the charge.
    w.Seconds(0.5 - testing_support::kStep);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), 0);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.Gauge().Progress(), earshot::SuperGauge::USABLE_THRESHOLD);
}
