// The player's lives, damage, gifts, death and the camera shake.
#include <gtest/gtest.h>

#include "support/CombatWorld.h"

using earshot::PerformanceAction;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

// Changes the player's lives through SetLives, TakeDamage and GiveLives and steps the clock to see
// what follows at once and what follows later. Lives stay between 0 and 99, and of the negative
// values tried, -1 means 99 while -5 is clamped to 0. Damage also starts a camera shake, and
// losing the last life disables the spellcaster before the death event fires. The later effects
// need frames to run, so those tests count frames of 1/64 s.
TEST(PlayerLives, SetLivesClampsAndMinusOneMeansTheMost) {
    CombatWorld w;
    for (auto [value, lives] : {std::pair{-1, 99}, {150, 99}, {-5, 0}, {7, 7}}) {
        w.player->SetLives(value);
        EXPECT_EQ(w.player->Lives(), lives) << value;
    }
}

TEST(PlayerLives, DamageCountsOnlyTheActualLossAndTakesNegativeAmountsByMagnitude) {
    struct Case {
        int lives, damage, after, lost;
    };
    for (const auto& c : {Case{1, 1, 0, 1}, Case{2, 3, 0, 2}, Case{5, -2, 3, 2}, Case{99, 500, 0, 99}}) {
        // A new world per case starts the count of lost lives from zero. With 2 lives and 3 damage
        // the count is 2, not 3.
        CombatWorld w;
        w.player->SetLives(c.lives);
        w.player->TakeDamage(c.damage);
        EXPECT_EQ(w.player->Lives(), c.after) << c.lives << " - " << c.damage;
        EXPECT_EQ(w.player->LivesLost(), c.lost) << c.lives << " - " << c.damage;
    }
}

TEST(PlayerLives, TheLastLifeSwitchesTheSpellcasterOffAtOnceAndDeathFollowsASecondLater) {
    CombatWorld w;
    int deaths = 0;
    w.player->OnDeath().Add([&] { ++deaths; });
    w.player->SetLives(1);
    w.Swipe(earshot::SwipeDirection::Up);
    ASSERT_FALSE(w.Caster().ChoosingSpell());
    w.player->TakeDamage(1);
    EXPECT_FALSE(w.Caster().Enabled());
    EXPECT_TRUE(w.Caster().ChoosingSpell()) << "the chosen spell is dropped";
    // This runs 63 frames, one short of the full second, so the next single frame pins the moment
    // of death.
    w.Seconds(1.0 - testing_support::kStep);
    EXPECT_EQ(deaths, 0);
    w.Frames(1);
    EXPECT_EQ(deaths, 1);
    w.player->TakeDamage(1);
    w.Seconds(2);
    EXPECT_EQ(deaths, 1) << "no second death";
    EXPECT_EQ(w.player->LivesLost(), 1);
}

TEST(PlayerLives, GiftsOnlyReachTheLivingBelowTheMost) {
    struct Case {
        int lives, gift, after;
    };
    // The gift of -2 raises 3 lives to 5, since its sign is dropped as it is for damage. At 0
    // lives a gift does not revive the player.
    for (const auto& c : {Case{97, 5, 99}, Case{99, 1, 99}, Case{0, 1, 0}, Case{3, -2, 5}}) {
        CombatWorld w;
        w.player->SetLives(c.lives);
        w.player->GiveLives(c.gift);
        EXPECT_EQ(w.player->Lives(), c.after) << c.lives << " + " << c.gift;
    }
}

TEST(PlayerLives, TheStarKeepersHornsRefuseTeaInEndlessRunsOnly) {
    for (bool endless : {false, true}) {
        CombatWorld w({.endless = endless, .hatId = 666});
        w.player->SetLives(3);
        w.player->GiveLives(2);
        EXPECT_EQ(w.player->Lives(), endless ? 3 : 5);
    }
}

TEST(CameraShake, AShakeMovesOnlyXAndYAndEndsExactlyWhereItBegan) {
    CombatWorld w;
    // This is a copy of the position, so it still holds the starting point after the camera has
    // moved.
    const auto start = w.gm->Player().Object().GetWorld().Find("Main Camera")->Position();
    engine::SceneObject* camera = w.world.Find("Main Camera");
    w.player->TakeDamage(1);
    ASSERT_TRUE(w.player->Shaking());
    bool moved = false;
    // Sixteen frames are 0.25 s, well inside the damage shake. One displaced frame is enough for
    // the test, but z must hold in all sixteen.
    for (int i = 0; i < 16; ++i) {
        w.Frames(1);
        moved |= camera->Position() != start;
        EXPECT_EQ(camera->Position().z, start.z);
    }
    EXPECT_TRUE(moved);
    w.Seconds(1);
    EXPECT_FALSE(w.player->Shaking());
    EXPECT_EQ(camera->Position(), start);
}

TEST(CameraShake, AGoodHitDuringADamageShakeLeavesTheRunningShakeAlone) {
    CombatWorld w;
    engine::SceneObject* camera = w.world.Find("Main Camera");
    const auto start = camera->Position();
    w.player->TakeDamage(1);   // 0.5 s
    w.Frames(8);
    w.Performance().RecordAction(PerformanceAction::GoodHit);   // would be 0.2 s
    // 0.2 s rounds to 13 frames, which makes 21 frames or about 0.33 s since the damage. A 0.2 s
    // shake begun by the hit at 0.125 s would be over by now.
    w.Seconds(0.2);
    EXPECT_TRUE(w.player->Shaking()) << "the damage shake is neither cut short nor restarted";
    w.Seconds(0.3);
    EXPECT_FALSE(w.player->Shaking());
    EXPECT_EQ(camera->Position(), start);
}
