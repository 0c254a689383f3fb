#pragma once
// The mix the main thread asks for: each group's volume and low-pass cutoff, the four snapshots
// (each a full set of group values) and the timed move from one to another. A transition is
// linear over real seconds in the units the ear hears evenly, decibels for volume and octaves for
// the cutoff, so a fade sounds even all the way; the world's pause (time scale 0) does not stop it.
#include <array>
#include <filesystem>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/DuckSettings.h"
#include "engine/audio/LimiterSettings.h"

namespace engine {

enum class MixerSnapshotId { Default, Pause, MusicRoom, IntroOutro };
inline constexpr int kMixerSnapshotCount = 4;

struct GroupSettings {
    float volumeDb = 0;          // at or below kSilentDb the group is silent
    float lowPassHz = 22000;     // at or above kOpenCutoffHz (20 kHz) the group is not filtered
    friend bool operator==(const GroupSettings&, const GroupSettings&) = default;
};

struct SnapshotSettings {
    std::array<GroupSettings, kMixerGroupCount> groups{};
    GroupSettings& operator[](MixerGroup g) { return groups[GroupIndex(g)]; }
    const GroupSettings& operator[](MixerGroup g) const { return groups[GroupIndex(g)]; }
};

class MixerState {
public:
    static constexpr float kSilentDb = -80.0f;

    MixerState();

    // The values each snapshot starts with (see MixerState.cpp for what each is for). The game's
    // tuned mix lives in a data file (assets/data/mixer-snapshots.json) read with LoadSnapshots.
    static SnapshotSettings DefaultValues(MixerSnapshotId id);
    void SetSnapshot(MixerSnapshotId id, const SnapshotSettings& values) { snapshots_[Index(id)] = values; }
    const SnapshotSettings& Snapshot(MixerSnapshotId id) const { return snapshots_[Index(id)]; }
    // Reads snapshot values from a JSON file:
    //   {"Pause": {"World": {"volumeDb": -12, "lowPassHz": 800}, ...}, ...,
    //    "Limiter": {"on": true, "ceilingDb": -2.0, "lookaheadMs": 3, "releaseMs": 120},
    //    "Ducking": {"on": true, "attackMs": 300, "holdMs": 1500, "releaseMs": 2000,
    //                "depthDb": {"Music": -12, "Ambience": -10}}}
    // Snapshots, groups and limiter values not named keep their values. A missing or broken file is logged once
    // and changes nothing; returns whether the file was read.
    bool LoadSnapshots(const std::filesystem::path& path);

    // Starts moving every group from where it is now to the snapshot's values over seconds of real
    // time; 0 (or less) switches at once.
    void TransitionTo(MixerSnapshotId id, double seconds);
    // Moves the transition on by realSeconds.
    void Advance(double realSeconds);
    MixerSnapshotId Target() const { return target_; }
    bool InTransition() const { return remaining_ > 0; }

    // Sets one group's values at once. A transition under way keeps moving every group, this one
    // included, so set groups between transitions.
    void SetGroup(MixerGroup group, const GroupSettings& values);
    const GroupSettings& Group(MixerGroup group) const { return current_[group]; }
    const SnapshotSettings& Current() const { return current_; }

    // The master limiter, the same in every snapshot.
    void SetLimiter(const LimiterSettings& settings) { limiter_ = settings; }
    const LimiterSettings& Limiter() const { return limiter_; }
    // The side-chain ducking, the same in every snapshot.
    void SetDucking(const DuckSettings& settings) { duck_ = settings; }
    const DuckSettings& Ducking() const { return duck_; }

    static float DbToGain(float db);

private:
    static size_t Index(MixerSnapshotId id) { return static_cast<size_t>(id); }

    std::array<SnapshotSettings, kMixerSnapshotCount> snapshots_;
    SnapshotSettings current_, from_;
    MixerSnapshotId target_ = MixerSnapshotId::Default;
    double duration_ = 0, remaining_ = 0;
    LimiterSettings limiter_;
    DuckSettings duck_;
};

} // namespace engine
