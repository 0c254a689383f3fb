// What the player hears of an enemy, measured in the rendered mix of the offline audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/CombatWorld.h"

using earshot::Lane;
using testing_support::CombatWorld;

namespace {
struct Energy {
    double left = 0, right = 0;
    double Total() const { return left + right; }
};

// Half a second of an enemy standing at `distance` in `lane`, with a steady tone as its loop.
Energy Listen(Lane lane, float distance) {
    CombatWorld w;
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * i / 48000.0f);
    const auto& kind = w.Enemies().GetEnemyTemplateByName("Fire Elemental");
    kind.Object().GetComponent<engine::AudioSource>()->SetClip(engine::AudioClip::FromSamples("tone", tone, 1, 48000));

    earshot::Enemy& enemy = w.Spawn("Fire Elemental", lane, distance);
    enemy.SetSpeed(0);
    w.Seconds(0.25);   // let the loop start and the gains settle
    w.audio.CaptureOutput(true);
    w.audio.TakeCapturedOutput();
    w.Seconds(0.5);
    const std::vector<float> mix = w.audio.TakeCapturedOutput();
    Energy e;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        e.left += double(mix[i]) * mix[i];
        e.right += double(mix[i + 1]) * mix[i + 1];
    }
    return e;
}
} // namespace

TEST(EnemyAudio, ASideLaneEnemyIsHeardOnItsSide) {
    const Energy left = Listen(Lane::Left, 0.5f);
    const Energy right = Listen(Lane::Right, 0.5f);
    const Energy middle = Listen(Lane::Middle, 0.5f);
    ASSERT_GT(left.Total(), 0) << "the enemy's loop must sound";
    RecordProperty("left_lane_left_over_right_db", std::to_string(10 * std::log10(left.left / std::max(left.right, 1e-30))));
    EXPECT_GT(left.left, 100 * left.right);
    EXPECT_GT(right.right, 100 * right.left);
    EXPECT_NEAR(middle.left / middle.right, 1.0, 0.01);
}

TEST(EnemyAudio, AnEnemyNearThePlayerIsClearlyLouderThanAFarOne) {
    const Energy near = Listen(Lane::Left, 0.2f);
    const Energy far = Listen(Lane::Left, 0.9f);
    ASSERT_GT(far.Total(), 0);
    const double db = 10 * std::log10(near.Total() / far.Total());
    RecordProperty("near_over_far_db", std::to_string(db));
    EXPECT_GT(db, 6.0) << "near " << near.Total() << " far " << far.Total();
}

// From where it enters its lane to where it stops, an enemy grows at least 12 dB louder, and
// every step closer is louder than the last, on every lane. (Placed at 0, an enemy stands at its
// stop distance from the lane's end.)
TEST(EnemyAudio, AnEnemyGrowsTwelveDecibelsLouderFromItsSpawnToItsStop) {
    const std::vector<float> distances = {1.0f, 0.8f, 0.6f, 0.4f, 0.25f, 0.15f, 0.0f};
    for (Lane lane : {Lane::Left, Lane::Middle, Lane::Right}) {
        SCOPED_TRACE(static_cast<int>(lane));
        std::vector<double> levels;
        for (float d : distances) levels.push_back(Listen(lane, d).Total());
        for (size_t i = 1; i < levels.size(); ++i) {
            EXPECT_GT(levels[i], levels[i - 1]) << "from " << distances[i - 1] << " to " << distances[i];
        }
        const double rise = 10 * std::log10(levels.back() / levels.front());
        RecordProperty("spawn_to_stop_db_lane_" + std::to_string(static_cast<int>(lane)), std::to_string(rise));
        EXPECT_GE(rise, 12.0);
    }
}

// Three enemies at their stops, one a lane, with their own loops and spawn sounds: the mix stays
// below full scale, so nothing is clipped.
TEST(EnemyAudio, ThreeEnemiesAtTheirStopsDoNotClip) {
    CombatWorld w;
    w.audio.CaptureOutput(true);
    w.audio.TakeCapturedOutput();
    w.Spawn("Fire Elemental", Lane::Left, 0.0f).SetSpeed(0);
    w.Spawn("Water Elemental", Lane::Middle, 0.0f).SetSpeed(0);
    w.Spawn("Earth Elemental", Lane::Right, 0.0f).SetSpeed(0);
    w.Seconds(3.0);
    const std::vector<float> mix = w.audio.TakeCapturedOutput();
    ASSERT_FALSE(mix.empty());
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    RecordProperty("peak", std::to_string(peak));
    EXPECT_GT(peak, 0.01f) << "the enemies must sound";
    EXPECT_LT(peak, 0.99f);
}

// The narrow-stereo setting moves the side lanes inward; an enemy already on the field moves with
// it at once, as loud on the far side as one spawned under the new setting.
TEST(EnemyAudio, ALiveEnemyFollowsTheNarrowStereoSettingAtOnce) {
    auto capture = [](CombatWorld& w) {
        w.audio.CaptureOutput(true);
        w.audio.TakeCapturedOutput();
        w.Seconds(0.5);
        const std::vector<float> mix = w.audio.TakeCapturedOutput();
        Energy e;
        for (size_t i = 0; i + 1 < mix.size(); i += 2) {
            e.left += double(mix[i]) * mix[i];
            e.right += double(mix[i + 1]) * mix[i + 1];
        }
        return e;
    };
    auto toneOn = [](CombatWorld& w) {
        std::vector<float> tone(48000);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * i / 48000.0f);
        const auto& kind = w.Enemies().GetEnemyTemplateByName("Fire Elemental");
        kind.Object().GetComponent<engine::AudioSource>()->SetClip(engine::AudioClip::FromSamples("tone", tone, 1, 48000));
    };

    Energy full, moved, narrow;
    {
        CombatWorld live;
        toneOn(live);
        live.Spawn("Fire Elemental", Lane::Left, 0.5f).SetSpeed(0);
        live.Seconds(0.25);
        full = capture(live);
        live.prefs->SetNarrowStereoField(true);
        live.Seconds(0.1);   // the mixer's gain ramp
        moved = capture(live);
    }
    {
        CombatWorld fresh({.narrowStereo = true});
        toneOn(fresh);
        fresh.Spawn("Fire Elemental", Lane::Left, 0.5f).SetSpeed(0);
        fresh.Seconds(0.35);
        narrow = capture(fresh);
    }

    ASSERT_GT(full.Total(), 0) << "the enemy's loop must sound";
    EXPECT_GT(moved.right, 10 * full.right) << "the far side hears the live enemy once the field narrows";
    EXPECT_GT(moved.left, moved.right) << "still on its own side";
    EXPECT_NEAR(moved.right / moved.left, narrow.right / narrow.left, 0.01 * narrow.right / narrow.left + 1e-6);
}

// Lane marks: an enemy on a side lane plays its lane's marked loop while the marks are on (mono
// sound, or the "Lane sounds" switch), one in the middle the plain loop; enemies already on the
// field take or drop the mark the moment the setting changes, and a dying enemy's stopped loop is
// not started again.
TEST(EnemyAudio, SideLaneEnemiesTakeTheirLanesMarkAsTheSettingChanges) {
    CombatWorld w;
    auto loopOf = [](earshot::Enemy& e) {
        const auto& clip = e.GetComponent<engine::AudioSource>()->Clip();
        return clip ? clip->Name() : std::string("(none)");
    };
    auto playing = [](earshot::Enemy& e) { return e.GetComponent<engine::AudioSource>()->IsPlaying(); };
    earshot::Enemy& left = w.Spawn("Fire Elemental", Lane::Left, 0.8f);
    earshot::Enemy& middle = w.Spawn("Water Elemental", Lane::Middle, 0.8f);
    earshot::Enemy& right = w.Spawn("Earth Tank", Lane::Right, 0.8f);
    for (auto* e : {&left, &middle, &right}) e->SetSpeed(0);
    w.Seconds(0.1);
    const struct {
        const char* what;
        bool mono, laneSounds;
        const char *left, *right;
    } steps[] = {
        {"stereo, as the settings come", false, false, "Fire Loop", "Earth Tank Loop"},
        {"mono sound on", true, false, "Fire Loop Left Lane", "Earth Tank Loop Right Lane"},
        {"mono with the switch on too", true, true, "Fire Loop Left Lane", "Earth Tank Loop Right Lane"},
        {"stereo with the switch on", false, true, "Fire Loop Left Lane", "Earth Tank Loop Right Lane"},
        {"both off", false, false, "Fire Loop", "Earth Tank Loop"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        w.prefs->SetMonoAudio(s.mono);
        w.prefs->SetLaneSounds(s.laneSounds);
        w.Seconds(0.1);
        EXPECT_EQ(loopOf(left), s.left);
        EXPECT_EQ(loopOf(middle), "Water Loop");
        EXPECT_EQ(loopOf(right), s.right);
        for (auto* e : {&left, &middle, &right}) EXPECT_TRUE(playing(*e)) << "the loop goes on after the swap";
    }
    left.TakeDamage(1);
    w.Seconds(0.05);
    w.prefs->SetMonoAudio(true);
    w.Seconds(0.05);
    EXPECT_EQ(loopOf(left), "(none)") << "a dying enemy's loop stays stopped";
}
