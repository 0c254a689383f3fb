// The tricksters, the tea-bringing friend and the bosses, through the real game scene: spells are
// cast by swipes, and the fight runs on the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <set>
#include <string>
#include <vector>

#include "content/Preferences.h"
#include "core/GameTrace.h"
#include "enemies/Avatar.h"
#include "enemies/Boss.h"
#include "enemies/Footsteps.h"
#include "enemies/Trickster.h"
#include "enemies/Zadavozir.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "player/AutoplayPlanner.h"
#include "support/CombatWorld.h"

using earshot::Lane;
using earshot::SwipeDirection;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

namespace {

// Choose swipes with the opening spell order (Fire, Water, Lightning, Earth).
constexpr SwipeDirection kFire = SwipeDirection::Up;
// Water is the good hit on the fire tricksters below; fire is what the tests cast at the friend
// and the bosses.
constexpr SwipeDirection kWater = SwipeDirection::Right;

// Adds no flight time, so each caller steps the frames itself and can stop in the one where the
// spell lands.
void CastInto(CombatWorld& w, SwipeDirection choose, Lane lane) {
    w.ChooseAndCast(choose, earshot::AutoplayPlanner::CastSwipe(lane));
}

// Matches a part of the object's name, so "Boss Spell" finds the spells of all four elements. The
// list covers live enemies only and is a snapshot: the tests fetch it again after stepping frames.
std::vector<earshot::Enemy*> Named(CombatWorld& w, const std::string& part) {
    std::vector<earshot::Enemy*> out;
    for (auto* e : w.LiveEnemies()) {
        if (e->Object().Name().find(part) != std::string::npos) out.push_back(e);
    }
    return out;
}

// The energy of the difference of the two channels: zero for anything panned to the centre.
double Side(const std::vector<float>& mix) {
    // Averaged over the stereo pairs: left 0.5 and right 0.5 give 0, left 0.5 and right 0 give
    // 0.25. The floor of 1 keeps an empty buffer from dividing by zero.
    double e = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) e += double(mix[i] - mix[i + 1]) * (mix[i] - mix[i + 1]);
    return e / std::max<size_t>(mix.size() / 2, 1);
}

// Which side the off-centre content is on: the difference of the channels' energies over the side
// energy, about -1 for content on the left only and +1 on the right only.
double Lateral(const std::vector<float>& mix) {
    // Equal content in both channels adds the same energy to l and r and nothing to the side sum,
    // so it largely drops out and only the off-centre sound decides. Left 0.5 with right 0 gives
    // (0 - 0.25) / 0.25 = -1; two identical channels give 0, thanks to the floor on the divisor.
    double l = 0, r = 0, side = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        l += double(mix[i]) * mix[i];
        r += double(mix[i + 1]) * mix[i + 1];
        side += double(mix[i] - mix[i + 1]) * (mix[i] - mix[i + 1]);
    }
    return (r - l) / std::max(side, 1e-30);
}

// A mean over the samples of both channels, not a sum, so stretches of different lengths can be
// compared.
double Energy(const std::vector<float>& mix) {
    double e = 0;
    for (float s : mix) e += double(s) * s;
    return e / std::max<size_t>(mix.size(), 1);
}

} // namespace

// ---- tricksters

struct SwitchCase {
    // The lane the trickster is hit in, and so the one it must not be found in afterwards.
    Lane lane;
    // Where it stands when hit, as a fraction of the lane with 1 at the spawn point.
    float distance;
    float expectedDistance;   // after the knock-back of 0.25, clamped at the spawn point
};

class TricksterSwitch : public ::testing::TestWithParam<SwitchCase> {};

// The jump is a new spawn: a clone with one life fewer appears in another lane and the first
// trickster goes without a death. That is why the trace must hold two spawns and no enemy_died,
// and why the defeat count stays at 0. Several seeds are tried because the new lane depends on the
// seed.
TEST_P(TricksterSwitch, AGoodHitMovesItToAnotherLaneKnockedBackWithItsLivesAndNoDefeat) {
    const SwitchCase c = GetParam();
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        CombatWorld w({.seed = seed});
        earshot::Enemy& t = w.Spawn("Fire Trickster", c.lane, c.distance);
        t.SetSpeed(0);
        // Read before the cast, since the enemy checked after the jump is a different object.
        const int lives = t.Lives();
        CastInto(w, kWater, c.lane);
        // Looked at in the frame it lands, before it walks on.
        for (int i = 0; i < 128; ++i) {
            w.Frames(1);
            const auto now = Named(w, "Trickster");
            // Waits for exactly one live trickster outside the old lane; a frame without one, or
            // with it still in place, does not end the loop. The cap of 128 frames is about two
            // seconds.
            if (now.size() == 1 && now[0]->Lane() != c.lane) break;
        }
        const auto live = Named(w, "Trickster");
        ASSERT_EQ(live.size(), 1u) << "seed " << seed;
        earshot::Enemy& clone = *live[0];
        EXPECT_NE(clone.Lane(), c.lane) << "seed " << seed;
        EXPECT_EQ(clone.Lives(), lives - 1);
        EXPECT_NEAR(clone.Distance(), c.expectedDistance, 0.01f) << "seed " << seed;
        EXPECT_EQ(w.Enemies().EnemiesDefeated(), 0);
        EXPECT_TRUE(CombatWorld::Traced("enemy_died").empty());
        EXPECT_EQ(CombatWorld::Traced("enemy_spawned").size(), 2u);
    }
}

// From 0.5 the whole knock-back fits, giving 0.75. From 0.9 it would reach 1.15 and is held at 1,
// and from 1.0 there is no room left to move.
INSTANTIATE_TEST_SUITE_P(Lanes, TricksterSwitch,
                         ::testing::Values(SwitchCase{Lane::Left, 0.5f, 0.75f}, SwitchCase{Lane::Middle, 1.0f, 1.0f},
                                           SwitchCase{Lane::Right, 0.9f, 1.0f}));

// One hit takes one life, so a threshold of 1 is met and a threshold of 2 is not. In the third
// case the trickster dies from that hit and still isn't counted; in the last it has lives to spare
// and must stay in its lane instead of jumping.
TEST(Trickster, AKillCountsOnlyInEndlessRunsAndOnlyPastTheThreshold) {
    struct Case {
        bool endless;
        int threshold;
        int lives;
        int hits;
        int counted;
        bool switched;
    };
    for (const Case c : {Case{false, 1, 1, 1, 0, false}, Case{true, 1, 1, 1, 1, false}, Case{true, 2, 1, 1, 0, false},
                         Case{true, 2, 3, 1, 0, false}}) {
        CombatWorld w({.endless = c.endless});
        earshot::Enemy& t = w.Spawn("Fire Trickster", Lane::Left, 0.6f);
        t.SetSpeed(0);
        t.SetLives(c.lives);
        // Set on the spawned trickster and not on its template, so it has to happen before the
        // cast.
        t.Object().GetComponent<earshot::Trickster>()->DamageThreshold = c.threshold;
        CastInto(w, kWater, Lane::Left);
        w.Seconds(1.5);
        EXPECT_EQ(w.prefs->EndlessTrickstersKilled(), c.counted) << c.endless << " " << c.threshold << " " << c.lives;
        if (c.lives > 1) {
            ASSERT_EQ(Named(w, "Trickster").size(), 1u);
            EXPECT_EQ(Named(w, "Trickster")[0]->Lane(), Lane::Left) << "below the threshold it stays";
        }
    }
}

// The jump is heard in the new lane from the frame it happens. The trickster starts in the middle,
// where the spell, its impact and the hit's feedback are centred too: until the jump the mix has no
// side content at all (left equals right), so whatever side content the frame of the jump holds is
// the trickster in its new lane, and the next quarter second tells which side it is on.
TEST(TricksterAudio, TheSwitchIsHeardInTheNewLaneWithinTheFrameItMoves) {
    std::set<Lane> landedIn;
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        CombatWorld w({.seed = seed});
        w.Spawn("Fire Trickster", Lane::Middle, 0.5f).SetSpeed(0);
        w.Seconds(0.5);
        // Switched on only after half a second, so the start of the trickster's own sound is not
        // part of the recording.
        w.audio.CaptureOutput(true);
        CastInto(w, kWater, Lane::Middle);
        std::vector<float> before, frame;
        Lane now = Lane::Middle;
        for (int i = 0; i < 200 && now == Lane::Middle; ++i) {
            w.Frames(1);
            // The two buffers roll along: the last frame's sound moves to `before` ahead of the
            // new one being taken. When the loop ends, `frame` holds the frame of the jump and
            // `before` the one just ahead of it.
            before = std::move(frame);
            frame = w.audio.TakeCapturedOutput();
            const auto live = Named(w, "Trickster");
            if (live.size() == 1 && live[0]->Lane() != Lane::Middle) now = live[0]->Lane();
        }
        ASSERT_NE(now, Lane::Middle) << "seed " << seed << ": the trickster never switched";
        landedIn.insert(now);
        // Starts with the frame of the jump and adds 16 more, about a quarter of a second, because
        // a single frame is too short to judge the side by.
        std::vector<float> after = frame;
        for (int i = 0; i < 16; ++i) {
            w.Frames(1);
            const auto more = w.audio.TakeCapturedOutput();
            after.insert(after.end(), more.begin(), more.end());
        }
        const std::string what = std::string("to the ") + earshot::GameTrace::Name(now) + ", seed " + std::to_string(seed);
        // Both limits are fractions of the frame's own energy, so they hold at any loudness. The
        // tiny 1e-9 allows only for rounding; the jump has to exceed a limit ten thousand times
        // higher.
        EXPECT_LT(Side(before), 1e-9 * Energy(before)) << what << ": before the jump everything is centred";
        EXPECT_GT(Side(frame), 1e-5 * Energy(frame)) << what << ": the frame of the jump already sounds from a side";
        const double lateral = Lateral(after);
        RecordProperty("lateral " + what, std::to_string(lateral));
        if (now == Lane::Left) EXPECT_LT(lateral, -0.5) << what;
        else EXPECT_GT(lateral, 0.5) << what;
    }
    // The middle was ruled out for each seed above, so two different lanes can only be left and
    // right.
    EXPECT_EQ(landedIn.size(), 2u) << "the seeds cover a jump to either side";
}

// ---- bodies: the tanks run, strike and fall on the animator, with their footfalls

TEST(Body, ATankRunsAtItsPaceWithAFootfallThatNeverRepeatsAndStrikesOnArrival) {
    // Footfalls are counted through the index of the last clip, which works only as long as no
    // clip follows itself. A repeat would leave the index as it was, and the count would fall
    // short of two per run cycle.
    CombatWorld w;
    earshot::Enemy& tank = w.Spawn("Earth Tank", Lane::Left, 0.9f);
    auto* steps = tank.Object().GetComponent<earshot::Footsteps>();
    auto* avatar = tank.Object().GetComponent<earshot::Avatar>();
    auto* animator = tank.Object().GetComponent<engine::Animator>();
    // The state and the run multiplier are read after one frame, once the body has been updated.
    w.Frames(1);
    EXPECT_EQ(avatar->CurrentStateName(), earshot::Avatar::RUN);
    EXPECT_NEAR(animator->GetFloat(earshot::Avatar::RUN_MULTIPLIER), 0.4f * tank.Speed(), 1e-5f)
        << "the run's pace follows the walking speed";
    // Two footfalls per run cycle; each one changes the clip, so the changes count the footfalls.
    int changes = 0;
    int last = steps->PreviousFootstepIndex();
    const double start = w.Now();
    // Bounded to 30 s of game time, so a tank that never arrives fails the assertion below instead
    // of hanging the test.
    while (!tank.DestinationReached() && w.Now() - start < 30) {
        w.Frames(1);
        if (steps->PreviousFootstepIndex() != last) ++changes, last = steps->PreviousFootstepIndex();
    }
    ASSERT_TRUE(tank.DestinationReached());
    // The multiplier is the number of run cycles per second. At 0.6, ten seconds make 6 cycles and
    // so about 12 footfalls; the tolerance of 2 covers the partial cycles at either end.
    const double cycles = (w.Now() - start) * animator->GetFloat(earshot::Avatar::RUN_MULTIPLIER);
    EXPECT_NEAR(changes, 2 * cycles, 2.0) << "a footfall that repeated the last clip would be missing here";
    // With only a few steps the tolerance above could hide a missing footfall, so the walk has to
    // be long enough to mean something.
    EXPECT_GE(changes, 8);
    w.Frames(2);
    EXPECT_EQ(avatar->CurrentStateName(), earshot::Avatar::ATTACK) << "it strikes once it arrives";
}

// How the body ends depends on what it was doing when killed: on its way it falls and remains
// under the dead enemies, while during the strike it is removed once its sounds are over. Both
// count as a defeat.
TEST(Body, KilledOnItsWayItFallsAndStaysKilledStrikingItVanishes) {
    for (const bool striking : {false, true}) {
        CombatWorld w;
        earshot::Enemy& tank = w.Spawn("Fire Tank", Lane::Right, striking ? 0.05f : 0.7f);
        engine::SceneObject* body = &tank.Object();
        auto* avatar = body->GetComponent<earshot::Avatar>();
        // Only the striking case has to wait for arrival, at most 5 s; for the other one
        // `striking` is false and the loop is skipped, so the tank is still running.
        for (int i = 0; i < 64 * 5 && striking && !tank.DestinationReached(); ++i) w.Frames(1);
        w.Frames(2);
        ASSERT_EQ(avatar->CurrentStateName(), striking ? earshot::Avatar::ATTACK : earshot::Avatar::RUN);
        tank.TakeDamage(tank.Lives());
        w.Frames(1);
        EXPECT_EQ(w.Enemies().GetEnemyCount(), 0) << "a fallen body is no live enemy";
        EXPECT_EQ(w.Enemies().EnemiesDefeated(), 1);
        w.Seconds(6);   // long past its death sounds
        const auto dead = w.Enemies().DeadEnemiesParent()->GetComponentsInChildren<earshot::Enemy>();
        if (striking) {
            EXPECT_TRUE(dead.empty()) << "killed while striking, it is gone once its sounds end";
        } else {
            ASSERT_EQ(dead.size(), 1u) << "killed on its way, its body stays";
            // The avatar pointer is read only in this branch, where the body still exists; in the
            // other one its object is gone.
            EXPECT_EQ(avatar->CurrentStateName(), earshot::Avatar::DEATH);
        }
    }
}

// ---- the friend

TEST(Zadavozir, ItsDeliveryNoisesNeverRepeatOneAfterAnother) {
    CombatWorld w;
    const double spawned = w.Now();
    earshot::Enemy& f = w.Spawn("Zadavozir", Lane::Middle, 1.0f);
    f.SetSpeed(0);
    engine::AudioSource* source = f.AudioSource3D();
    // Every noise is followed by a gap, so each one starts its own play of the friend's source.
    std::vector<std::string> noises;
    double first = -1;
    bool wasPlaying = false;
    // A noise is counted in the frame where the source goes from silent to playing, which is why
    // the previous frame's state is kept. Over these 30 s at least ten noises are needed, so the
    // comparison of neighbours has something to work on.
    for (int i = 0; i < 64 * 30; ++i) {
        w.Frames(1);
        const bool playing = source->IsPlaying();
        if (playing && !wasPlaying) {
            if (first < 0) first = w.Now() - spawned;
            noises.push_back(source->Clip() ? source->Clip()->Name() : "");
        }
        wasPlaying = playing;
    }
    ASSERT_GE(noises.size(), 10u);
    for (size_t i = 1; i < noises.size(); ++i) EXPECT_NE(noises[i], noises[i - 1]) << "noise " << i;
    // Measured from before the spawn and rounded up to a frame, hence the tolerance of one and a
    // half frames.
    EXPECT_NEAR(first, 0.3, 1.5 / 64) << "the first noise as soon as the initial delay has run out";
}

// The lives change by exactly LivesGiven, which may be zero or negative. The tea counter ignores
// that amount: it goes up by one for each tea in an endless run, even for a tea that gives
// nothing, and stays at 0 in a story run.
TEST(Zadavozir, TeaGivesOrTakesLivesAndCountsInEndlessRuns) {
    struct Case {
        int livesGiven;
        bool endless;
        int change;
        int counted;
    };
    for (const Case c : {Case{1, false, 1, 0}, Case{0, true, 0, 1}, Case{-1, true, -1, 1}, Case{2, true, 2, 1}}) {
        CombatWorld w({.endless = c.endless});
        const int lives = w.player->Lives();
        earshot::Enemy& f = w.Spawn("Zadavozir", Lane::Right, 0.15f);
        // Changed on the friend itself right after the spawn, before any frame runs, so the new
        // amount is in place when it reaches the player.
        f.Object().GetComponent<earshot::Zadavozir>()->LivesGiven = c.livesGiven;
        w.Seconds(4);
        EXPECT_EQ(w.player->Lives() - lives, c.change) << c.livesGiven;
        EXPECT_EQ(w.prefs->EndlessTeaReceived(), c.counted) << c.livesGiven;
        EXPECT_TRUE(Named(w, "Zadavozir").empty()) << "it leaves once the tea is handed over";
        EXPECT_EQ(w.Enemies().EnemiesDefeated(), 0);
    }
}

// The friend dies from the spell on both levels, but only at index 16 does its death end the run
// and unlock hat 16. Index 15 is the control: same strike, same death, no consequences.
TEST(Zadavozir, StrikingItLosesTheRunAndUnlocksTheHatOnlyOnItsLevel) {
    for (int index : {16, 15}) {
        CombatWorld w({.levelIndex = index});
        w.Spawn("Zadavozir", Lane::Left, 0.6f).SetSpeed(0);
        EXPECT_TRUE(w.Enemies().ZadavozirExists());
        CastInto(w, kFire, Lane::Left);
        w.Seconds(1.5);
        const bool lost = !CombatWorld::Traced("run_ended", "result", "game_over").empty();
        const bool hat = w.prefs->UnlockedHats().find("16") != std::string::npos;
        EXPECT_EQ(lost, index == 16) << "level " << index;
        EXPECT_EQ(hat, index == 16) << "level " << index;
        EXPECT_EQ(CombatWorld::Traced("enemy_died", "template", "Zadavozir").size(), 1u);
    }
}

TEST(Zadavozir, IsOnTheFieldWhileActiveAliveOrDyingAndNotOnceGone) {
    // Index 15 is used because striking the friend there does not end the run, so the field can
    // still be examined after the hit.
    CombatWorld w({.levelIndex = 15});
    w.Spawn("Fire Tank", Lane::Middle, 0.8f).SetSpeed(0);
    EXPECT_FALSE(w.Enemies().ZadavozirExists()) << "an enemy is no friend";
    earshot::Enemy& f = w.Spawn("Zadavozir", Lane::Left, 0.6f);
    f.SetSpeed(0);
    EXPECT_TRUE(w.Enemies().ZadavozirExists());
    f.Object().SetActive(false);
    EXPECT_FALSE(w.Enemies().ZadavozirExists()) << "only active objects count";
    f.Object().SetActive(true);
    EXPECT_TRUE(w.Enemies().ZadavozirExists());
    w.Spawn("Zadavozir", Lane::Right, 0.6f).SetSpeed(0);
    CastInto(w, kFire, Lane::Left);
    // Stops in the frame of the death, when the friend has already moved under the dead enemies
    // but its object still exists.
    for (int frame = 0; frame < 64 && f.Lives() > 0; ++frame) w.Frames(1);
    ASSERT_EQ(f.Lives(), 0);
    ASSERT_EQ(f.Object().Parent(), w.Enemies().DeadEnemiesParent());
    EXPECT_TRUE(w.Enemies().ZadavozirExists()) << "a dying friend is still on the field";
    // The struck friend is no longer among the live enemies, so the front of the list is the
    // second one. Die() removes it without a traced death, which leaves the struck friend's as the
    // only enemy_died.
    Named(w, "Zadavozir").front()->Die();
    // Gives the struck friend time to finish dying and leave the field.
    w.Seconds(6);
    EXPECT_TRUE(CombatWorld::Traced("enemy_died", "template", "Zadavozir").size() == 1u);
    EXPECT_FALSE(w.Enemies().ZadavozirExists()) << "both friends are gone";
}

// ---- bosses

namespace {
// Spawns a boss at the far end of the middle lane and keeps direct pointers to its enemy and boss
// parts. All cast times are measured from that moment, so anything changed on the boss's template
// has to be set before a Fight is built.
struct Fight {
    explicit Fight(CombatWorld& world, const char* kind = "Principal") : w(world) {
        boss = &w.Spawn(kind, Lane::Middle, 1.0f);
        logic = boss->Object().GetComponent<earshot::Boss>();
        start = w.Now();
    }
    // One frame, the boss's spells cleared away once counted (they would cost the player lives).
    void Frame() {
        w.Frames(1);
        // The spawn stays in the trace after the spell is gone, so Casts() still counts it.
        for (auto* e : Named(w, "Boss Spell")) e->Die();
    }
    // Checks the condition before each frame and runs for at most `limit` seconds at 64 frames
    // each. Running out of time is not reported, so the caller has to check the result itself.
    void Until(auto done, double limit = 30) {
        for (int i = 0; i < limit * 64 && !done(); ++i) Frame();
    }
    // Casts into the lane the boss stands in at that moment, since it moves between phases. The
    // counters are saved before the cast, and a change in either of them, or the boss's death,
    // ends the wait; a spell without effect ends it after 3 s.
    void HitWhenVulnerable() {
        Until([&] { return logic->Vulnerable(); });
        const int hits = logic->HitCounter();
        const int phase = logic->CurrentPhase();
        CastInto(w, kFire, boss->Lane());
        Until([&] { return logic->HitCounter() != hits || logic->CurrentPhase() != phase || boss->Lives() == 0; }, 3);
    }
    std::vector<double> Casts() const {
        std::vector<double> out;
        // Goes through the whole trace in order, so the result grows with the fight and can be
        // asked for at any time. The defaults given to value() let lines without these fields pass
        // without an error.
        for (const auto& line : engine::Trace::Lines()) {
            const std::string t = line.value("template", "");
            if (line.value("event", "") == "enemy_spawned" && t.find("Boss Spell") != std::string::npos)
                out.push_back(line.value("game", 0.0) - start);
        }
        return out;
    }
    CombatWorld& w;
    earshot::Enemy* boss = nullptr;
    earshot::Boss* logic = nullptr;
    double start = 0;
};
} // namespace

// The shape of the first phase in seconds: a cast at 3.0, a second at 6.5, and the shield down at
// 10.0, a full unit after the last cast. The seeds vary the lanes, but two casts in a row never
// share one, and the boss doesn't stay where it cast last.
TEST(Boss, ASpellcastPhaseCastsFromAlternatingLanesThenTheShieldDrops) {
    for (std::uint64_t seed : {3, 4}) {
        CombatWorld w({.seed = seed});
        Fight f(w);
        std::vector<std::pair<std::string, std::string>> casts;   // template, lane
        f.Until([&] { return f.logic->Vulnerable(); });
        // Collected in trace order, the same order Casts() uses, so an index means the same cast
        // in both lists.
        for (const auto& line : engine::Trace::Lines()) {
            if (line.value("event", "") == "enemy_spawned" && line.value("template", "").find("Boss Spell") != std::string::npos)
                casts.emplace_back(line.value("template", ""), line.value("lane", ""));
        }
        const auto times = f.Casts();
        ASSERT_EQ(times.size(), 2u) << "7 s of spellcasting is two casts of the 3.5 s unit";
        EXPECT_NEAR(times[0], 3.0, 0.03);
        EXPECT_NEAR(times[1] - times[0], 3.5, 0.03);
        EXPECT_NE(casts[0].second, "Middle") << "the first cast leaves the lane it stood in";
        EXPECT_NE(casts[1].second, casts[0].second);
        EXPECT_EQ(casts[1].first, casts[0].first) << "a normal boss's first phase index casts one element";
        EXPECT_NEAR(w.Now() - f.start, 3.0 + 7.0, 0.03) << "vulnerable after the last cast's cool-down";
        EXPECT_NE(f.boss->Lane(), earshot::LaneFromName(casts[1].second).value()) << "it moves away from where it cast";
    }
}

// The number of casts is the duration divided by 3.5, rounded to the nearest whole number and at
// least 1: 10 / 3.5 = 2.86 gives 3, 8.75 / 3.5 = 2.5 goes down to 2, 5 / 3.5 = 1.43 gives 1, and 1
// / 3.5 = 0.29 is raised to 1.
TEST(Boss, TheSpellcastPhaseCountsInUnitsOf3point5SecondsWithThatAsItsFloor) {
    for (const auto& [duration, casts] : {std::pair{10.0f, 3}, {8.75f, 2}, {5.0f, 1}, {1.0f, 1}}) {
        CombatWorld w;
        const auto& kind = w.Enemies().GetEnemyTemplateByName("Principal");
        // Set on the template ahead of the Fight, because the boss takes its durations from there
        // when it is spawned.
        kind.Object().GetComponent<earshot::Boss>()->SetPhaseDurations(duration, 4);
        Fight f(w);
        f.Until([&] { return f.logic->Vulnerable(); });
        EXPECT_EQ(f.Casts().size(), static_cast<size_t>(casts)) << duration;
    }
}

TEST(Boss, AGoodHitEndsTheShieldAtOnceAndEveryTwoRaiseThePhaseIndexUntilItDies) {
    CombatWorld w;
    Fight f(w);
    f.Frame();
    ASSERT_EQ(f.logic->Phases(), 3);
    ASSERT_EQ(f.logic->HitsRequiredForPhaseChange(), 2) << "6 lives over 3 phase indexes";
    f.Until([&] { return f.logic->Vulnerable(); });
    CastInto(w, kFire, f.boss->Lane());
    bool endedWithTheHit = false;
    // The shield is looked at inside the condition, in the very frame the counter becomes 1; after
    // the loop it could already have changed again.
    f.Until([&] {
        if (f.logic->HitCounter() == 1) endedWithTheHit = !f.logic->Vulnerable();
        return f.logic->HitCounter() == 1;
    }, 3);
    EXPECT_TRUE(endedWithTheHit) << "the shield is back up in the frame of the good hit";
    f.HitWhenVulnerable();
    EXPECT_EQ(f.logic->HitCounter(), 2);
    // The second hit alone does not move the index; it changes only when the next spellcast phase
    // begins, so up to 5 s are allowed for that.
    f.Until([&] { return f.logic->CurrentPhase() == 1; }, 5);
    EXPECT_EQ(f.logic->CurrentPhase(), 1) << "the next spellcast phase runs index 1";
    // Four of the six lives are left, and up to eight tries leave room for a spell that misses its
    // moment.
    for (int i = 0; i < 8 && f.boss->Lives() > 0; ++i) f.HitWhenVulnerable();
    w.Seconds(0.1);
    EXPECT_EQ(CombatWorld::Traced("enemy_died", "template", "Principal").size(), 1u);
    // Six hits at two per index would lead to 3, but the three indexes are 0, 1 and 2, so the last
    // one is kept until the end.
    EXPECT_EQ(f.logic->CurrentPhase(), 2) << "the phase index stops at phases - 1";
}

// The special boss's own column: its first phase index sends slow tank spells of three lives, and
// its index 2 casts every element in turn, 1.8 s apart, into one lane.
TEST(Boss, TheSpecialBossSendsTanksFirstAndLaterEveryElementInTurn) {
    {
        CombatWorld w;
        Fight f(w, "Dudivodi");
        ASSERT_TRUE(f.logic->SpecialBoss());
        earshot::Enemy* spell = nullptr;
        for (int i = 0; i < 64 * 5 && !spell; ++i) {
            // Steps the world directly and not through Frame(), which would kill the spell before
            // its lives and speed could be read.
            w.Frames(1);
            const auto spells = Named(w, "Boss Spell");
            if (!spells.empty()) spell = spells[0];
        }
        ASSERT_NE(spell, nullptr);
        // A spawned spell carries its template's name, so the template's unchanged speed can be
        // looked up for comparison.
        const auto& kind = w.Enemies().GetEnemyTemplateByName(spell->Object().Name());
        EXPECT_EQ(spell->Lives(), earshot::Boss::TANK_LIVES);
        EXPECT_NEAR(spell->Speed(), kind.GetSettings().speed * earshot::Boss::TANK_SPEED_FACTOR, 1e-4f);
    }
    {
        CombatWorld w;
        // Starts the fight at index 2 straight away, so the test need not win the earlier phases;
        // like the durations above, it has to be set before the spawn.
        w.Enemies().GetEnemyTemplateByName("Dudivodi").Object().GetComponent<earshot::Boss>()->SetFirstPhase(2);
        Fight f(w, "Dudivodi");
        f.Until([&] { return f.Casts().size() >= 5; }, 15);
        std::vector<std::pair<std::string, std::string>> casts;   // template, lane
        for (const auto& line : engine::Trace::Lines()) {
            if (line.value("event", "") == "enemy_spawned" && line.value("template", "").find("Boss Spell") != std::string::npos)
                casts.emplace_back(line.value("template", ""), line.value("lane", ""));
        }
        const auto times = f.Casts();
        ASSERT_GE(times.size(), 5u);
        const char* order[] = {"Fire Boss Spell", "Water Boss Spell", "Lightning Boss Spell", "Earth Boss Spell"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(casts[i].first, order[i]);
            EXPECT_EQ(casts[i].second, casts[0].second) << "one lane for the whole sequence";
            // Each wait ends on the frame after its time has run out: up to a frame late per gap.
            EXPECT_NEAR(times[i] - times[0], 1.8 * double(i), 0.02 * double(i + 1));
        }
        // The four elements come at 0, 1.8, 3.6 and 5.4 s, and the fifth cast only at 8.5, about
        // 3.1 s after the last of them. A fifth spell of the same sequence would have come at 7.2.
        EXPECT_NEAR(times[4] - times[0], 8.5, 0.03) << "the next pattern waits out the cool-down";
        EXPECT_NE(casts[4].second, casts[0].second) << "and comes from another lane";
    }
}

// The cry is compared with stretches of the same fight in the same mix. Energy() is a mean and
// each stretch has the same number of frames, so the ratio in decibels depends on loudness alone.
TEST(BossAudio, TheVulnerableCryIsAudibleAboveTheFight) {
    for (const char* kind : {"Principal", "Dudivodi"}) {
        CombatWorld w;
        Fight f(w, kind);
        w.audio.CaptureOutput(true);
        // The fight: the boss's loop, its casts and its spells coming down the lanes (taken away just
        // before they would strike the player), in stretches as long as the cry's below.
        constexpr int kStretch = 38;   // frames, about 0.6 s
        std::vector<double> fight;
        for (int i = 0; i < 64 * 25 && !f.logic->Vulnerable(); ++i) {
            w.Frames(1);
            for (auto* e : Named(w, "Boss Spell")) {
                if (e->Distance() < 0.1f) e->Die();
            }
            // Throws away everything recorded in the first 3 s, so the quiet before the casting
            // starts cannot pull the median down and flatter the cry.
            if (i == 64 * 3) w.audio.TakeCapturedOutput();   // from the first cast on
            // Each take empties the recording, so every entry holds only the 38 frames since the
            // last one. The unfinished stretch at the end is never added.
            if (i > 64 * 3 && (i - 64 * 3) % kStretch == 0) fight.push_back(Energy(w.audio.TakeCapturedOutput()));
        }
        ASSERT_TRUE(f.logic->Vulnerable()) << kind;
        ASSERT_GE(fight.size(), 5u);
        // The cry starts this long after the shield drops; what was recorded up to then is
        // dropped, so the measured stretch begins with the cry.
        w.Seconds(earshot::Boss::CRY_DELAY);
        w.audio.TakeCapturedOutput();
        w.Frames(kStretch);
        const double cry = Energy(w.audio.TakeCapturedOutput());
        // Sorting gives both figures at once: the middle entry is the median, the upper of the two
        // middle ones for an even count, and the last is the loudest.
        std::sort(fight.begin(), fight.end());
        const double median = fight[fight.size() / 2], loudest = fight.back();
        const double overMedian = 10 * std::log10(cry / std::max(median, 1e-30));
        const double overLoudest = 10 * std::log10(cry / std::max(loudest, 1e-30));
        RecordProperty(std::string(kind) + " cry over the fight dB (median, loudest)",
                       std::to_string(overMedian) + ", " + std::to_string(overLoudest));
        // On an energy ratio 5 dB is a factor of about 3.2, while 0 dB in the next check means no
        // more than being louder.
        EXPECT_GT(overMedian, 5.0) << kind << ": the cry stands out of the fight";
        EXPECT_GT(overLoudest, 0.0) << kind << ": the cry is louder than the loudest moment of the spellcasting";
    }
}
