// The game's four mixer snapshots: their built-in values and the shipped data file must both give
// the game the mix it needs, under the names the file and the trace use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/MixerSnapshots.h"
#include "engine/audio/MixerCommand.h"
#include "engine/audio/MixerState.h"

using engine::MixerGroup;
using engine::MixerState;
using earshot::MixerSnapshot;
using earshot::MixerSnapshotIdOf;

namespace {

class SnapshotValues : public ::testing::TestWithParam<const char*> {};

TEST_P(SnapshotValues, ShapeTheMixAsTheGameNeeds) {
    using G = MixerGroup;
    MixerState mix;
    earshot::DefineMixerSnapshots(mix);
    if (std::string(GetParam()) == "file") {
        ASSERT_TRUE(mix.LoadSnapshots(std::filesystem::path(EARSHOT_SOURCE_DIR) / "assets/data/mixer-snapshots.json"));
    }
    const auto& play = mix.Snapshot(MixerSnapshotIdOf(MixerSnapshot::Default));
    const auto& pause = mix.Snapshot(MixerSnapshotIdOf(MixerSnapshot::Pause));
    const auto& room = mix.Snapshot(MixerSnapshotIdOf(MixerSnapshot::MusicRoom));
    const auto& story = mix.Snapshot(MixerSnapshotIdOf(MixerSnapshot::IntroOutro));
    // Pause dims and muffles the world.
    EXPECT_LE(pause[G::World].volumeDb, play[G::World].volumeDb - 6);
    EXPECT_LE(pause[G::World].lowPassHz, 2000);
    EXPECT_GE(play[G::World].lowPassHz, engine::kOpenCutoffHz);
    // The music room brings the music forward, over everything else.
    EXPECT_GT(room[G::Music].volumeDb, play[G::Music].volumeDb);
    for (G g : {G::Ambience, G::Effects, G::Voice, G::World}) EXPECT_LT(room[g].volumeDb, room[G::Music].volumeDb);
    // The intro and outro duck the world and effects under the voice.
    EXPECT_LE(story[G::World].volumeDb, story[G::Voice].volumeDb - 6);
    EXPECT_LE(story[G::Effects].volumeDb, story[G::Voice].volumeDb - 6);
    // The mix starts in play's snapshot.
    EXPECT_EQ(mix.Target(), MixerSnapshotIdOf(MixerSnapshot::Default));
    EXPECT_EQ(mix.Current().groups, play.groups);
}

INSTANTIATE_TEST_SUITE_P(Sources, SnapshotValues, ::testing::Values("builtin", "file"),
                         [](const auto& info) { return std::string(info.param); });

TEST(MixerSnapshots, EachIsDefinedOnceUnderItsNameInTheGamesOrder) {
    MixerState mix;
    earshot::DefineMixerSnapshots(mix);
    earshot::DefineMixerSnapshots(mix);   // a second start-up changes nothing
    ASSERT_EQ(mix.SnapshotCount(), 4);
    const std::pair<MixerSnapshot, const char*> names[] = {{MixerSnapshot::Default, "Default"},
                                                           {MixerSnapshot::Pause, "Pause"},
                                                           {MixerSnapshot::MusicRoom, "MusicRoom"},
                                                           {MixerSnapshot::IntroOutro, "IntroOutro"}};
    for (const auto& [snapshot, name] : names) {
        EXPECT_EQ(mix.FindSnapshot(name), MixerSnapshotIdOf(snapshot)) << name;
    }
}

} // namespace
