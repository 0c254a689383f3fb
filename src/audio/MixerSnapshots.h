#pragma once
// The game's four mixer snapshots on the engine's mixer: defined in the order of MixerSnapshot, so
// a snapshot's id is its place there, each with the values it has when
// assets/data/mixer-snapshots.json (the tuned mix, read by name) is missing.
#include "core/MixerSnapshot.h"
#include "engine/audio/MixerState.h"

namespace earshot {

// Defines whichever of the four the mixer does not have yet; those it has keep their values.
void DefineMixerSnapshots(engine::MixerState& mix);
// The values a snapshot has before the data file is read.
engine::SnapshotSettings BuiltInSnapshotValues(MixerSnapshot snapshot);
inline engine::MixerSnapshotId MixerSnapshotIdOf(MixerSnapshot snapshot) {
    return engine::MixerSnapshotId{static_cast<int>(snapshot)};
}

} // namespace earshot
