// Enemies on their lanes: speed, placement, pan, the elemental check, death and the attack.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/Elemental.h"
#include "enemies/EnemyAttack.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TriggerVolume.h"
#include "support/CombatWorld.h"

using earshot::Element;
using earshot::Enemy;
using earshot::Lane;
using earshot::PerformanceAction;
using earshot::SwipeDirection;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

// The expected values all fit s + (s * (m - 1)) ^ (3 / s). For s 4 and m 2 that is 4 + 4 ^ 0.75;
// for s 3 the exponent is 1, which gives 3 + 4.5 = 7.5; at m 1 nothing is added.
TEST(EnemySpeed, TheAdjustedSpeedFollowsTheMultiplierFormula) {
    struct Case {
        float s, m, expected;
    };
    const Case cases[] = {
        {3, 2.5f, 7.5f},
        {2, 2, 2 + std::pow(2.0f, 1.5f)},
        {4, 2, 4 + std::pow(4.0f, 0.75f)},
        {1.5f, 1.5f, 1.5f + 0.75f * 0.75f},
        {6, 1.5f, 6 + std::sqrt(3.0f)},
        {2, 1, 2},
        {5, 1, 5},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Enemy::AdjustedSpeed(c.s, c.m), c.expected) << "s " << c.s << " m " << c.m;
    }
    EXPECT_LT(Enemy::AdjustedSpeed(3, 0.5f), 3.0f) << "an easier multiplier slows the enemy";
    // Below a multiplier of 1 the base of that power is negative, here -1 to the power 1.5, and
    // std::pow returns NaN for a negative base with a fractional exponent, so this range needs its
    // own handling.
    EXPECT_FALSE(std::isnan(Enemy::AdjustedSpeed(2, 0.5f)));
}

// The settings keep the template's unscaled speed and only Speed() carries the multiplier; a
// multiplier of 1 therefore gives the template's speed back unchanged.
TEST(EnemySpeed, SpawningAppliesTheMultiplierToTheTemplateSpeed) {
    CombatWorld w;
    Enemy& e = w.Spawn("Fire Elemental", Lane::Middle, 1, 2.5f);
    const float s = e.GetSettings().speed;
    EXPECT_FLOAT_EQ(e.Speed(), Enemy::AdjustedSpeed(s, 2.5f));
    EXPECT_FLOAT_EQ(w.Spawn("Water Tank", Lane::Left, 1, 1).Speed(), w.Enemies().GetEnemyTemplateByName("Water Tank").GetSettings().speed);
}

// A distance of 1 is the lane's spawn point and 0 its end point, with anything outside pulled back
// to the nearer one: 1.5 is placed at 1 and -0.5 at 0. A side lane pans fully to its side, or to
// 0.75 with the narrow field.
TEST(EnemyPlacement, DistanceIsAFractionOfTheLaneAndThePanFollowsTheLane) {
    for (bool narrow : {false, true}) {
        CombatWorld w({.narrowStereo = narrow});
        const float side = narrow ? 0.75f : 1.0f;
        struct Case {
            Lane lane;
            float distance, placedAt, pan;
        };
        const Case cases[] = {{Lane::Left, 1.5f, 1, -side}, {Lane::Middle, 0.5f, 0.5f, 0},
                              {Lane::Right, -0.5f, 0, side}, {Lane::Left, 0.25f, 0.25f, -side}};
        for (const auto& c : cases) {
            Enemy& e = w.Spawn("Earth Elemental", c.lane, c.distance);
            const auto spawn = w.Enemies().GetSpawnPosition(c.lane);
            const auto end = w.Enemies().GetEndPosition(c.lane);
            const auto expected = end + (spawn - end) * c.placedAt;
            EXPECT_NEAR(engine::Vec3::Distance(e.Object().Position(), expected), 0, 1e-4);
            EXPECT_NEAR(e.Distance(), c.placedAt, 1e-5);
            EXPECT_FLOAT_EQ(e.AudioSource3D()->Pan(), c.pan);
            EXPECT_EQ(e.Lane(), c.lane);
        }
    }
}

namespace {
// Casts `element` into `lane` by the initial order and lets the spell fly.
void CastInto(CombatWorld& w, Element element, Lane lane) {
    // The swipes match the elements only while the spell order is still the initial one; earth
    // takes the last branch, as does any element not named here.
    const SwipeDirection choose = element == Element::Fire    ? SwipeDirection::Up
                                  : element == Element::Water ? SwipeDirection::Right
                                  : element == Element::Lightning ? SwipeDirection::Down
                                                                  : SwipeDirection::Left;
    const SwipeDirection cast = lane == Lane::Left ? SwipeDirection::Left
                                : lane == Lane::Right ? SwipeDirection::Right
                                                      : SwipeDirection::Up;
    w.ChooseAndCast(choose, cast);
    w.Seconds(0.6);   // flight time to a near enemy, and past the cool-down
}

// The handler captures `this`, so the recorder must stay where it was built for as long as the
// world can raise actions: don't copy it or return it from a helper.
struct Actions {
    explicit Actions(CombatWorld& w) {
        w.Performance().OnPerformanceAction().Add([this](PerformanceAction a) { list.push_back(a); });
    }
    std::vector<PerformanceAction> list;
};
} // namespace

// Three wrong elements come first, so the unchanged life count covers each of them, and the one
// right cast then shows that the tank could be hurt all along. The action list also proves that
// every cast landed and raised exactly one action.
TEST(ElementalHits, AWeakElementDamagesAndAnyOtherIsABadHitWithoutDamage) {
    CombatWorld w;
    Actions actions(w);
    Enemy& tank = w.Spawn("Fire Tank", Lane::Left, 0.3f);
    tank.SetSpeed(0);
    const int lives = tank.Lives();
    CastInto(w, Element::Fire, Lane::Left);
    CastInto(w, Element::Earth, Lane::Left);
    CastInto(w, Element::Lightning, Lane::Left);
    EXPECT_EQ(tank.Lives(), lives) << "no damage from a bad hit";
    CastInto(w, Element::Water, Lane::Left);
    EXPECT_EQ(tank.Lives(), lives - 1);
    EXPECT_EQ(actions.list, (std::vector{PerformanceAction::BadHit, PerformanceAction::BadHit, PerformanceAction::BadHit,
                                         PerformanceAction::GoodHit}));
}

// Fire yields to water, water to lightning, lightning to earth and earth to fire. The vectors are
// compared whole, so Elementless has to be present and has to come second.
TEST(ElementalHits, EveryKindFollowsTheCycleAndYieldsToTheSuperSpell) {
    CombatWorld w;
    const std::pair<const char*, Element> weakTo[] = {
        {"Fire", Element::Water}, {"Water", Element::Lightning}, {"Lightning", Element::Earth}, {"Earth", Element::Fire}};
    for (const auto& [element, weakness] : weakTo) {
        for (const char* kind : {" Elemental", " Tank"}) {
            const auto& weaknesses =
                w.Enemies().GetEnemyTemplateByName(std::string(element) + kind).GetComponent<earshot::Elemental>()->Weaknesses();
            EXPECT_EQ(weaknesses, (std::vector{weakness, Element::Elementless})) << element << kind;
        }
    }
}

TEST(ElementalHits, AReversedEnemyCountsAWeakHitAsBadAndStillTakesTheDamage) {
    CombatWorld w;
    Actions actions(w);
    // A friend-like kind built on the spot: weak to water, but hitting it is the mistake.
    const Enemy& base = w.Enemies().GetEnemyTemplateByName("Fire Tank");
    auto& t = w.world.CreateTemplate("Reversed");
    t.AddComponent<engine::AudioSource>();
    t.AddComponent<engine::TriggerVolume>(engine::TriggerVolume::Sphere(1));
    Enemy::Settings settings = base.GetSettings();
    // Two lives let the tank survive the water hit with one left, so the fire spell after it still
    // has a target.
    settings.lives = 2;
    t.AddComponent<Enemy>(settings);
    // Water is the only listed weakness, so it costs a life but is reported as bad, while fire,
    // not on the list, is reported as good and costs nothing.
    t.AddComponent<earshot::Elemental>(earshot::Elemental::Settings{Element::Fire, {Element::Water}, nullptr, nullptr, true, settings.run});
    Enemy& e = w.Enemies().SpawnEnemy(*t.GetComponent<Enemy>(), Lane::Right, 1, 0.3f);
    e.SetSpeed(0);
    CastInto(w, Element::Water, Lane::Right);
    CastInto(w, Element::Fire, Lane::Right);
    EXPECT_EQ(actions.list, (std::vector{PerformanceAction::BadHit, PerformanceAction::GoodHit}));
    EXPECT_EQ(e.Lives(), 1);
}

TEST(EnemyDeath, TheColliderGoesOffAtDeathSoTheNextSpellFliesPast) {
    CombatWorld w;
    Actions actions(w);
    Enemy& e = w.Spawn("Water Elemental", Lane::Middle, 0.4f);
    e.SetSpeed(0);
    int deaths = 0;
    e.OnDeath().Add([&](Enemy&) { ++deaths; });
    w.ChooseAndCast(SwipeDirection::Down, SwipeDirection::Up);   // lightning: a kill
    // Stepping one frame at a time stops in the very frame of the kill, which the collider check
    // below depends on; the cap of 64 frames is about a second.
    for (int i = 0; i < 64 && e.Lives() > 0; ++i) w.Frames(1);
    ASSERT_EQ(e.Lives(), 0);
    EXPECT_FALSE(e.Object().GetComponent<engine::TriggerVolume>()->Enabled()) << "off in the frame of the kill";
    EXPECT_EQ(deaths, 1);
    // The body is moved under the dead enemies' parent instead of being removed at once, so the
    // object can still be inspected while the live count is already 0.
    EXPECT_EQ(e.Object().Parent(), w.Enemies().DeadEnemiesParent());
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0);
    w.Seconds(0.5);
    w.ChooseAndCast(SwipeDirection::Down, SwipeDirection::Up);
    w.Seconds(2);
    // The second spell has to end as a miss: a second hit here would mean that the dead body still
    // caught it.
    EXPECT_EQ(actions.list, (std::vector{PerformanceAction::GoodHit, PerformanceAction::MissedHit}));
    EXPECT_EQ(w.Enemies().EnemiesDefeated(), 1);
}

TEST(EnemyDeath, AKillScoresItsPointsOnceInEndlessRunsOnly) {
    for (bool endless : {false, true}) {
        CombatWorld w({.endless = endless});
        Enemy& e = w.Spawn("Earth Tank", Lane::Left, 0.5f);
        // Brings the tank down to its last life before the points are read, so the difference
        // below holds the killing blow alone.
        e.TakeDamage(e.Lives() - 1, true);
        const int before = w.gm->Score().Points();
        e.TakeDamage(10, true);   // overkill
        e.TakeDamage(1, true);    // already dead
        const int points = w.gm->Score().Points() - before;
        EXPECT_EQ(e.Lives(), 0);
        // With no combo and no hat bonus a kill adds its points twice over (the base and the bonus).
        EXPECT_EQ(points, endless ? 2 * e.Points() : 0);
    }
}

// The share of the wind-up equals 2.5 divided by the multiplier, capped at 1: 2 keeps all of it, 5
// leaves half and 10 a quarter.
TEST(EnemyAttack, AnEnemyAtItsStopDistanceWindsUpThenCostsALifeAndIsGone) {
    // Story levels go up to a multiplier of 2 and keep the whole wind-up; the endless challenge goes
    // past 2.5, where the wind-up shortens in proportion so that no answer is always fast enough.
    struct Case {
        float multiplier;
        float shareOfWindUp;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {2.5f, 1}, {5, 0.5f}, {10, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier);
        CombatWorld w;
        w.player->SetLives(3);
        Enemy& e = w.Spawn("Fire Elemental", Lane::Right, 0.1f, c.multiplier);
        // Read before the strike, because the enemy and its components are gone afterwards.
        const float windUp = e.GetComponent<earshot::EnemyAttack>()->GetSettings().windUp * c.shareOfWindUp;
        for (int i = 0; i < 640 && !e.DestinationReached(); ++i) w.Frames(1);
        ASSERT_TRUE(e.DestinationReached());
        const auto end = w.Enemies().GetEndPosition(Lane::Right);
        EXPECT_NEAR(engine::Vec3::Distance(e.Object().Position(), end), e.StopDistance(), 1e-4);
        // Stops 0.05 s before the strike is due; the 0.1 s that follows passes it by the same
        // margin, so the life is lost neither early nor late.
        w.Seconds(windUp - 0.05);
        EXPECT_EQ(w.player->Lives(), 3) << "the wind-up leaves a moment to answer";
        w.Seconds(0.1);
        EXPECT_EQ(w.player->Lives(), 2);
        EXPECT_EQ(w.Enemies().GetEnemyCount(), 0);
        EXPECT_EQ(w.Enemies().EnemiesDefeated(), 0) << "a strike is no defeat";
    }
}

// The cast is made only once the enemy has arrived, so the water spell meets it during the wind-up
// and not on its walk.
TEST(EnemyAttack, AnEnemyBeatenDuringTheWindUpDoesNotStrike) {
    CombatWorld w;
    w.player->SetLives(3);
    Enemy& e = w.Spawn("Fire Elemental", Lane::Middle, 0.1f);
    for (int i = 0; i < 640 && !e.DestinationReached(); ++i) w.Frames(1);
    ASSERT_TRUE(e.DestinationReached());
    w.ChooseAndCast(SwipeDirection::Right, SwipeDirection::Up);   // water
    w.Seconds(3);
    EXPECT_EQ(w.player->Lives(), 3);
    EXPECT_EQ(w.Enemies().EnemiesDefeated(), 1);
}

// Speed is in world units per second, so one second of walking covers Speed() units. With a time
// scale of 0 the frames still run, but the position must stay exactly equal, with no tolerance.
TEST(EnemyMovement, AnEnemyWalksAtItsSpeedAndFreezesWhenTheGameIsPaused) {
    CombatWorld w;
    Enemy& e = w.Spawn("Lightning Elemental", Lane::Middle, 1);
    const auto start = e.Object().Position();
    w.Seconds(1);
    EXPECT_NEAR(engine::Vec3::Distance(start, e.Object().Position()), e.Speed(), 0.05f);
    w.world.Time().SetTimeScale(0);
    const auto paused = e.Object().Position();
    w.Seconds(1);
    EXPECT_EQ(e.Object().Position(), paused);
}
