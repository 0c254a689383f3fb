#pragma once
// The mix the main thread asks for: each group's volume and low-pass cutoff, the snapshots the game
// defines (each a full set of group values, by name) and the timed move from one to another. A transition is
// linear over real seconds in the units the ear hears evenly, decibels for volume and octaves for
// the cutoff, so a fade sounds even all the way; the world's pause (time scale 0) does not stop it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/DuckSettings.h"
#include "engine/audio/LimiterSettings.h"

namespace engine {

// A snapshot, by its place among those defined (the first defined is 0).
struct MixerSnapshotId {
    int index = 0;
    friend bool operator==(const MixerSnapshotId&, const MixerSnapshotId&) = default;
};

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

    // Until a snapshot is defined the mix is flat: every group at 0 dB and open.
    // Defines a snapshot with the values it has until a file or SetSnapshot changes them (a name
    // already defined keeps its values) and returns its id. The first one defined is where the mix
    // starts; the game defines its own (src/audio/MixerSnapshots.h).
    MixerSnapshotId DefineSnapshot(std::string name, const SnapshotSettings& values);
    std::optional<MixerSnapshotId> FindSnapshot(std::string_view name) const;
    int SnapshotCount() const { return static_cast<int>(snapshots_.size()); }
    const std::string& SnapshotName(MixerSnapshotId id) const { return snapshots_[Index(id)].name; }
    void SetSnapshot(MixerSnapshotId id, const SnapshotSettings& values);
    const SnapshotSettings& Snapshot(MixerSnapshotId id) const { return snapshots_[Index(id)].values; }
    // Reads the defined snapshots' values from a JSON file, each by its name:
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
    struct Defined {
        std::string name;
        SnapshotSettings values;
    };
    size_t Index(MixerSnapshotId id) const;

    std::vector<Defined> snapshots_;
    SnapshotSettings current_, from_;
    MixerSnapshotId target_;
    double duration_ = 0, remaining_ = 0;
    LimiterSettings limiter_;
    DuckSettings duck_;
};

} // namespace engine
