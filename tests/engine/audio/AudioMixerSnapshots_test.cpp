// Mixer groups and snapshots, measured on the rendered output.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioTestKit.h"
#include "engine/audio/MixerCommand.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace audiotest;

namespace {

// Level of a World-group tone over the last 20 ms of a run, relative to the Default mix.
struct TransitionRig : Rig {
    explicit TransitionRig(double hz) {
        source.SetGroup(MixerGroup::World);
        source.SetClip(SineClip("tone", hz, 1.0, 0.5f));
        source.SetLoop(true);
        source.Play();
        reference = Energy(Run(0.2), 0);
    }
    double LevelAfter(double seconds) {
        const auto out = Run(seconds);
        return Db(Energy(out, 0, out.size() / 2 - 960) / reference);
    }
    double reference = 0;
};

TEST(AudioMixerSnapshots, ATimedTransitionArrivesAfterItsRealSecondsEvenWhenTimeIsFrozen) {
    TransitionRig rig(100);
    rig.world.Time().SetTimeScale(0);   // the game is paused: real time still moves the mix
    const float target = rig.audio.Mix().Snapshot(MixerSnapshotId::Pause)[MixerGroup::World].volumeDb;
    rig.audio.TransitionToSnapshot(MixerSnapshotId::Pause, 1.0f);
    EXPECT_NEAR(rig.LevelAfter(0.5), target / 2, 0.5) << "halfway in decibels at half time";
    EXPECT_TRUE(rig.audio.Mix().InTransition());
    EXPECT_NEAR(rig.LevelAfter(0.5), target, 0.3);
    EXPECT_FALSE(rig.audio.Mix().InTransition());
    EXPECT_EQ(rig.audio.Mix().Group(MixerGroup::World), rig.audio.Mix().Snapshot(MixerSnapshotId::Pause)[MixerGroup::World]);
    EXPECT_NEAR(rig.LevelAfter(0.5), target, 0.3) << "and stays there";
}

TEST(AudioMixerSnapshots, ZeroSecondsSwitchesAtOnce) {
    TransitionRig rig(100);
    rig.audio.TransitionToSnapshot(MixerSnapshotId::MusicRoom, 0);
    const float target = rig.audio.Mix().Snapshot(MixerSnapshotId::MusicRoom)[MixerGroup::World].volumeDb;
    EXPECT_NEAR(rig.LevelAfter(0.1), target, 0.3);
}

TEST(AudioMixerSnapshots, PauseMufflesTheWorld) {
    // The pause low-pass takes far more off a high tone than off a low one.
    TransitionRig low(100), high(6000);
    low.audio.TransitionToSnapshot(MixerSnapshotId::Pause, 0);
    high.audio.TransitionToSnapshot(MixerSnapshotId::Pause, 0);
    EXPECT_LT(high.LevelAfter(0.3), low.LevelAfter(0.3) - 20);
}

// Both the built-in values and the shipped data file must give the game the mix it needs.
class SnapshotValues : public ::testing::TestWithParam<const char*> {};

TEST_P(SnapshotValues, ShapeTheMixAsTheGameNeeds) {
    using G = MixerGroup;
    MixerState mix;
    if (std::string(GetParam()) == "file") {
        ASSERT_TRUE(mix.LoadSnapshots(std::filesystem::path(EARSHOT_SOURCE_DIR) / "assets/data/mixer-snapshots.json"));
    }
    const auto& play = mix.Snapshot(MixerSnapshotId::Default);
    const auto& pause = mix.Snapshot(MixerSnapshotId::Pause);
    const auto& room = mix.Snapshot(MixerSnapshotId::MusicRoom);
    const auto& story = mix.Snapshot(MixerSnapshotId::IntroOutro);
    // Pause dims and muffles the world.
    EXPECT_LE(pause[G::World].volumeDb, play[G::World].volumeDb - 6);
    EXPECT_LE(pause[G::World].lowPassHz, 2000);
    EXPECT_GE(play[G::World].lowPassHz, kOpenCutoffHz);
    // The music room brings the music forward, over everything else.
    EXPECT_GT(room[G::Music].volumeDb, play[G::Music].volumeDb);
    for (G g : {G::Ambience, G::Effects, G::Voice, G::World}) EXPECT_LT(room[g].volumeDb, room[G::Music].volumeDb);
    // The intro and outro duck the world and effects under the voice.
    EXPECT_LE(story[G::World].volumeDb, story[G::Voice].volumeDb - 6);
    EXPECT_LE(story[G::Effects].volumeDb, story[G::Voice].volumeDb - 6);
}

INSTANTIATE_TEST_SUITE_P(Sources, SnapshotValues, ::testing::Values("builtin", "file"),
                         [](const auto& info) { return std::string(info.param); });

TEST(AudioMixerSnapshots, GroupsHaveTheirOwnVolumeAndFilter) {
    Rig rig;
    rig.source.SetGroup(MixerGroup::Effects);
    rig.source.SetClip(SineClip("tone", 100, 1.0));
    rig.source.Play();
    const double before = Energy(rig.Run(0.2), 0);
    rig.audio.SetGroupVolume(MixerGroup::Effects, -20);
    rig.audio.SetGroupVolume(MixerGroup::World, -80);   // another group: no effect here
    rig.Run(0.1);
    EXPECT_NEAR(Db(Energy(rig.Run(0.2), 0) / before), -20, 0.1);
    rig.audio.SetGroupVolume(MixerGroup::Master, -80);
    rig.Run(0.1);
    EXPECT_EQ(Energy(rig.Run(0.2), 0), 0.0) << "Master silences everything";
}

TEST(AudioMixerSnapshots, ValuesLoadFromAFileAndABrokenFileChangesNothing) {
    const auto dir = TempDir();
    std::ofstream(dir / "mixer.json") << R"({"Pause": {"World": {"volumeDb": -20, "lowPassHz": 500}}})";
    std::ofstream(dir / "broken.json") << R"({"Pause": {"World": )";
    MixerState mix;
    ASSERT_TRUE(mix.LoadSnapshots(dir / "mixer.json"));
    EXPECT_EQ(mix.Snapshot(MixerSnapshotId::Pause)[MixerGroup::World], (GroupSettings{-20, 500}));
    EXPECT_EQ(mix.Snapshot(MixerSnapshotId::Pause)[MixerGroup::Music],
              MixerState::DefaultValues(MixerSnapshotId::Pause)[MixerGroup::Music]);
    Log::SetQuiet(true);
    Log::SetCapture(true);
    EXPECT_FALSE(mix.LoadSnapshots(dir / "broken.json"));
    const std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    EXPECT_NE(log.find("broken.json"), std::string::npos);
    EXPECT_EQ(mix.Snapshot(MixerSnapshotId::Pause)[MixerGroup::World], (GroupSettings{-20, 500}));
}

// Valid JSON that is no object of snapshots (a list, a number) is refused aloud, not read as empty.
TEST(AudioMixerSnapshots, AFileThatHoldsNoSnapshotsByNameIsRefusedWithAWarning) {
    const auto dir = TempDir();
    int n = 0;
    for (const char* text : {"[]", "[{\"Pause\": {}}]", "7", "\"Pause\""}) {
        // Each its own folder: a warning about one file is given once.
        const auto file = dir / std::to_string(++n) / "list.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        MixerState mix;
        Log::SetQuiet(true);
        Log::SetCapture(true);
        EXPECT_FALSE(mix.LoadSnapshots(file)) << text;
        const std::string log = Log::TakeCaptured();
        Log::SetCapture(false);
        Log::SetQuiet(false);
        EXPECT_NE(log.find("list.json' holds no snapshots by name"), std::string::npos) << text << "\n" << log;
    }
}

} // namespace
