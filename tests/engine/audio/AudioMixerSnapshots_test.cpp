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
    const float target = rig.audio.Mix().Snapshot(kDimmed)[MixerGroup::World].volumeDb;
    rig.audio.TransitionToSnapshot(kDimmed, 1.0f);
    EXPECT_NEAR(rig.LevelAfter(0.5), target / 2, 0.5) << "halfway in decibels at half time";
    EXPECT_TRUE(rig.audio.Mix().InTransition());
    EXPECT_NEAR(rig.LevelAfter(0.5), target, 0.3);
    EXPECT_FALSE(rig.audio.Mix().InTransition());
    EXPECT_EQ(rig.audio.Mix().Group(MixerGroup::World), rig.audio.Mix().Snapshot(kDimmed)[MixerGroup::World]);
    EXPECT_NEAR(rig.LevelAfter(0.5), target, 0.3) << "and stays there";
}

TEST(AudioMixerSnapshots, ZeroSecondsSwitchesAtOnce) {
    TransitionRig rig(100);
    rig.audio.TransitionToSnapshot(kQuiet, 0);
    const float target = rig.audio.Mix().Snapshot(kQuiet)[MixerGroup::World].volumeDb;
    EXPECT_NEAR(rig.LevelAfter(0.1), target, 0.3);
}

TEST(AudioMixerSnapshots, ASnapshotsLowPassMufflesTheWorld) {
    // The dimmed snapshot's low-pass takes far more off a high tone than off a low one.
    TransitionRig low(100), high(6000);
    low.audio.TransitionToSnapshot(kDimmed, 0);
    high.audio.TransitionToSnapshot(kDimmed, 0);
    EXPECT_LT(high.LevelAfter(0.3), low.LevelAfter(0.3) - 20);
}

// The engine knows no snapshot of its own: the mix is flat until one is defined, the first defined is
// where it starts, and a name is defined once.
TEST(AudioMixerSnapshots, SnapshotsAreTheOnesDefinedByName) {
    MixerState mix;
    EXPECT_EQ(mix.SnapshotCount(), 0);
    for (int g = 0; g < kMixerGroupCount; ++g) {
        EXPECT_EQ(mix.Current().groups[static_cast<size_t>(g)], GroupSettings{}) << "flat before any snapshot";
    }
    SnapshotSettings calm, loud;
    calm[MixerGroup::Music] = {-6, 22000};
    loud[MixerGroup::Music] = {3, 22000};
    const auto first = mix.DefineSnapshot("Calm", calm);
    const auto second = mix.DefineSnapshot("Loud", loud);
    EXPECT_EQ(first, MixerSnapshotId{0});
    EXPECT_EQ(second, MixerSnapshotId{1});
    EXPECT_EQ(mix.Group(MixerGroup::Music).volumeDb, -6) << "the first snapshot is where the mix starts";
    EXPECT_EQ(mix.DefineSnapshot("Loud", calm), second) << "a name is defined once";
    EXPECT_EQ(mix.Snapshot(second)[MixerGroup::Music].volumeDb, 3) << "and keeps its values";
    EXPECT_EQ(mix.FindSnapshot("Loud"), second);
    EXPECT_EQ(mix.FindSnapshot("Pause"), std::nullopt);
    EXPECT_EQ(mix.SnapshotName(first), "Calm");

    // A file sets the defined snapshots by name; a name no one defined is passed over.
    const auto dir = TempDir();
    std::ofstream(dir / "mix.json") << R"({"Loud": {"Music": {"volumeDb": 6}}, "Pause": {"Music": {"volumeDb": -40}}})";
    ASSERT_TRUE(mix.LoadSnapshots(dir / "mix.json"));
    EXPECT_EQ(mix.Snapshot(second)[MixerGroup::Music].volumeDb, 6);
    EXPECT_EQ(mix.SnapshotCount(), 2);
    mix.TransitionTo(second, 0);
    EXPECT_EQ(mix.Target(), second);
    EXPECT_EQ(mix.Group(MixerGroup::Music).volumeDb, 6);
}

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
    std::ofstream(dir / "mixer.json") << R"({"Dimmed": {"World": {"volumeDb": -20, "lowPassHz": 500}}})";
    std::ofstream(dir / "broken.json") << R"({"Dimmed": {"World": )";
    MixerState mix;
    DefineTestSnapshots(mix);
    const auto before = mix.Snapshot(kDimmed);
    ASSERT_TRUE(mix.LoadSnapshots(dir / "mixer.json"));
    EXPECT_EQ(mix.Snapshot(kDimmed)[MixerGroup::World], (GroupSettings{-20, 500}));
    EXPECT_EQ(mix.Snapshot(kDimmed)[MixerGroup::Music],
              before[MixerGroup::Music]);
    Log::SetQuiet(true);
    Log::SetCapture(true);
    EXPECT_FALSE(mix.LoadSnapshots(dir / "broken.json"));
    const std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    EXPECT_NE(log.find("broken.json"), std::string::npos);
    EXPECT_EQ(mix.Snapshot(kDimmed)[MixerGroup::World], (GroupSettings{-20, 500}));
}

// Valid JSON that is no object of snapshots (a list, a number) is refused aloud, not read as empty.
TEST(AudioMixerSnapshots, AFileThatHoldsNoSnapshotsByNameIsRefusedWithAWarning) {
    const auto dir = TempDir();
    int n = 0;
    for (const char* text : {"[]", "[{\"Dimmed\": {}}]", "7", "\"Dimmed\""}) {
        // Each its own folder: a warning about one file is given once.
        const auto file = dir / std::to_string(++n) / "list.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        MixerState mix;
        DefineTestSnapshots(mix);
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
