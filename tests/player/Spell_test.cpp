// Spells in flight: aim, pan, the miss at the lane's end, strikes and lanes.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "player/Spell.h"
#include "support/CombatWorld.h"

using earshot::Lane;
using earshot::PerformanceAction;
using earshot::Spell;
using earshot::SwipeDirection;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

namespace {
// Casts spells with two swipes and follows them until they strike an enemy or reach the far end of
// their lane. TheSpell fetches the one spell in the world and gives null when there is none or
// more than one, so the tests check its result before using it. From there they step frames and
// read the outcome from the performance counts and the number of spells still flying. Enemies
// placed for a test have speed 0, so that they stay where they were put.
Spell* TheSpell(CombatWorld& w) {
    auto spells = w.world.FindObjectsWithTag(Spell::TAG);
    return spells.size() == 1 ? spells[0]->GetComponent<Spell>() : nullptr;
}
} // namespace

TEST(SpellFlight, AMissIsRecordedOnceInTheFrameTheSpellReachesTheLanesEnd) {
    CombatWorld w;
    int misses = 0;
    long long missFrame = -1;
    w.Performance().OnPerformanceAction().Add([&](PerformanceAction a) {
        if (a == PerformanceAction::MissedHit) {
            ++misses;
            // The frame number is kept so that the miss can be tied to the exact frame of arrival,
            // not just to having happened.
            missFrame = w.world.Time().FrameCount();
        }
    });
    w.ChooseAndCast(SwipeDirection::Up, SwipeDirection::Right);
    Spell* spell = TheSpell(w);
    ASSERT_NE(spell, nullptr);
    const auto far = w.Enemies().GetSpawnPosition(Lane::Right);
    EXPECT_EQ(spell->EndPosition().x, far.x);
    EXPECT_EQ(spell->EndPosition().z, far.z);
    EXPECT_EQ(spell->EndPosition().y, spell->Object().Position().y) << "the spell flies level";
    // Frames until the last step lands on the far end.
    const float length = engine::Vec3::Distance(spell->Object().Position(), spell->EndPosition());
    const long long castFrame = w.world.Time().FrameCount();
    // The last step may be a partial one, hence the rounding up: a path of 10.5 steps takes 11
    // frames. The test then stops one frame early to see the spell still flying.
    const int flight = static_cast<int>(std::ceil(length / (spell->Speed() * testing_support::kStep)));
    w.Frames(flight - 1);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(w.Flying(), 1u);
    w.Frames(1);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(missFrame, castFrame + flight);
    EXPECT_EQ(w.Flying(), 0u) << "destroyed in the frame of the miss";
    w.Seconds(2);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(w.Performance().Count(PerformanceAction::MissedHit), 1);
}

TEST(SpellFlight, TheSpellIsPannedToItsLaneAndNarrowedWithTheNarrowStereoSetting) {
    for (bool narrow : {false, true}) {
        const float side = narrow ? 0.75f : 1.0f;
        const std::pair<SwipeDirection, float> cases[] = {
            {SwipeDirection::Left, -side}, {SwipeDirection::Up, 0.0f}, {SwipeDirection::Right, side}};
        for (const auto& [cast, pan] : cases) {
            CombatWorld w({.narrowStereo = narrow});
            // Right as the first swipe merely chooses a spell; the second one sets the lane and
            // with it the pan.
            w.ChooseAndCast(SwipeDirection::Right, cast);
            Spell* spell = TheSpell(w);
            ASSERT_NE(spell, nullptr);
            EXPECT_FLOAT_EQ(spell->GetComponent<engine::AudioSource>()->Pan(), pan);
        }
    }
}

TEST(SpellFlight, AStrikeRecordsNoMissAndTheSpellGoesOnceItsImpactSoundIsOver) {
    CombatWorld w;
    auto& e = w.Spawn("Water Tank", Lane::Middle, 0.5f);
    e.SetSpeed(0);
    w.ChooseAndCast(SwipeDirection::Down, SwipeDirection::Up);   // lightning
    // The weak pointer turns null when the spell is destroyed, which the loop and the checks below
    // rely on. A plain pointer would dangle.
    engine::Weak<Spell> spell = TheSpell(w);
    ASSERT_TRUE(spell);
    // The wait is capped at 128 frames, or 2 s, and ends early when the spell stops at its target
    // or is gone.
    for (int i = 0; i < 128 && spell && !spell->Stopped(); ++i) w.Frames(1);
    EXPECT_EQ(w.Performance().Count(PerformanceAction::GoodHit), 1);
    // Without an impact sound it vanishes at once, with one when the sound has had time to end.
    const double lingers = spell ? spell->ImpactLength() + 0.1 : 0.0;
    w.Seconds(lingers - 2 * testing_support::kStep);
    if (lingers > 0) {
        EXPECT_TRUE(spell) << "still sounding its impact";
    }
    // Two frames short plus three more lands one frame past the lingering time, which leaves room
    // for sound lengths that are not whole frames.
    w.Seconds(3 * testing_support::kStep);
    EXPECT_FALSE(spell);
    EXPECT_EQ(w.Flying(), 0u);
    EXPECT_EQ(w.Performance().Count(PerformanceAction::MissedHit), 0);
}

TEST(SpellFlight, ASpellIgnoresAnEnemyOfAnotherLaneInItsPath) {
    CombatWorld w;
    auto& e = w.Spawn("Fire Elemental", Lane::Middle, 0.5f);
    e.SetSpeed(0);
    // Standing in the left lane's path, but walking the middle lane.
    const auto l0 = w.Enemies().GetEndPosition(Lane::Left), l1 = w.Enemies().GetSpawnPosition(Lane::Left);
    // The midpoint between the lane's end and its spawn point lies on the spell's path. Moving the
    // object does not change the enemy's lane, so the spell passes it and ends as a miss.
    e.Object().SetPosition(l0 + (l1 - l0) * 0.5f);
    w.ChooseAndCast(SwipeDirection::Right, SwipeDirection::Left);
    w.Seconds(3);
    EXPECT_EQ(e.Lives(), 1);
    EXPECT_EQ(w.Performance().Count(PerformanceAction::MissedHit), 1);
}

TEST(SpellFlight, APausedGameHoldsTheSpellInTheAir) {
    CombatWorld w;
    w.ChooseAndCast(SwipeDirection::Up, SwipeDirection::Up);
    Spell* spell = TheSpell(w);
    ASSERT_NE(spell, nullptr);
    w.world.Time().SetTimeScale(0);
    const auto at = spell->Object().Position();
    // Frames still run here, but game time stands still at scale 0. The miss after the scale is
    // restored shows that the spell resumed its flight.
    w.Seconds(3);
    EXPECT_EQ(spell->Object().Position(), at);
    w.world.Time().SetTimeScale(1);
    w.Seconds(3);
    EXPECT_EQ(w.Performance().Count(PerformanceAction::MissedHit), 1);
}
