/*
 * Keeps the current mix of the groups and moves it between named snapshots. DefineSnapshot fills a
 * table whose positions serve as ids, TransitionTo picks a target and records the starting mix,
 * and repeated Advance calls blend from one to the other until the remaining time is zero. The
 * blend reads the target from the table at each step, so values changed by SetSnapshot or a loaded
 * file take effect mid-fade. LoadSnapshots fills in only snapshots already defined, so definitions
 * must come first.
 */
#include "engine/audio/MixerState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Blends volume in decibels and cutoff in octaves: halfway from 400 Hz to 1600 Hz is 800 Hz. The
// clamp keeps zero and negative cutoffs out of log2, which has no finite result for them.
GroupSettings Lerp(const GroupSettings& a, const GroupSettings& b, float t) {
    GroupSettings out;
    out.volumeDb = a.volumeDb + (b.volumeDb - a.volumeDb) * t;
    const float la = std::log2(std::clamp(a.lowPassHz, 10.0f, 24000.0f));
    const float lb = std::log2(std::clamp(b.lowPassHz, 10.0f, 24000.0f));
    out.lowPassHz = std::exp2(la + (lb - la) * t);
    // The clamp and the trip through log2 and exp2 can miss the target slightly, so the end of the
    // blend takes its cutoff directly.
    if (t >= 1.0f) out.lowPassHz = b.lowPassHz;
    return out;
}
} // namespace

// LoadSnapshots looks groups up by these names, so renaming one changes the keys the JSON file
// must use.
const char* MixerGroupName(MixerGroup g) {
    switch (g) {
    case MixerGroup::Master: return "Master";
    case MixerGroup::Music: return "Music";
    case MixerGroup::Ambience: return "Ambience";
    case MixerGroup::Effects: return "Effects";
    case MixerGroup::Voice: return "Voice";
    case MixerGroup::World: return "World";
    }
    return "?";
}

MixerState::MixerState() = default;

MixerSnapshotId MixerState::DefineSnapshot(std::string name, const SnapshotSettings& values) {
    // A known name returns before the values are looked at, so each name keeps one id.
    if (auto known = FindSnapshot(name)) return *known;
    snapshots_.push_back({std::move(name), values});
    const MixerSnapshotId id{static_cast<int>(snapshots_.size()) - 1};
    // The first snapshot is where the mix starts.
    if (id == target_ && !InTransition()) current_ = from_ = values;
    return id;
}

std::optional<MixerSnapshotId> MixerState::FindSnapshot(std::string_view name) const {
    for (size_t i = 0; i < snapshots_.size(); ++i) {
        if (snapshots_[i].name == name) return MixerSnapshotId{static_cast<int>(i)};
    }
    return std::nullopt;
}

// At rest this leaves the current mix alone until a transition or a successful load copies the
// values in.
void MixerState::SetSnapshot(MixerSnapshotId id, const SnapshotSettings& values) { snapshots_[Index(id)].values = values; }

size_t MixerState::Index(MixerSnapshotId id) const {
    assert(id.index >= 0 && static_cast<size_t>(id.index) < snapshots_.size() &&
           "no such mixer snapshot: define it with MixerState::DefineSnapshot before using its id");
    return static_cast<size_t>(id.index);
}

float MixerState::DbToGain(float db) {
    // Without this floor -80 dB would still give a gain of 0.0001. Above it, -20 dB gives 0.1.
    if (db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

void MixerState::TransitionTo(MixerSnapshotId id, double seconds) {
    Index(id);   // asserts it is defined
    target_ = id;
    // Starting from the current mix, not the old target, lets one transition interrupt another
    // without a jump.
    from_ = current_;
    if (seconds <= 0) {
        current_ = snapshots_[Index(id)].values;
        duration_ = remaining_ = 0;
        return;
    }
    // duration_ is positive whenever remaining_ is; the division in Advance relies on that.
    duration_ = remaining_ = seconds;
}

void MixerState::Advance(double realSeconds) {
    if (remaining_ <= 0) return;
    remaining_ -= std::max(0.0, realSeconds);
    // Frame times summed in floating point land a hair short of the duration; that is arrival.
    if (remaining_ < 1e-6) remaining_ = 0;
    // With duration_ 2 and remaining_ 1.5, t is 0.25. Blending from from_ rather than current_
    // keeps rounding from building up over the frames.
    const float t = remaining_ <= 0 ? 1.0f : static_cast<float>(1.0 - remaining_ / duration_);
    const SnapshotSettings& to = snapshots_[Index(target_)].values;
    for (size_t g = 0; g < current_.groups.size(); ++g) current_.groups[g] = Lerp(from_.groups[g], to.groups[g], t);
}

void MixerState::SetGroup(MixerGroup group, const GroupSettings& values) { current_[group] = values; }

bool MixerState::LoadSnapshots(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Once(LogLevel::Warning, "Mixer snapshot file '" + path.string() + "' cannot be read; the built-in mix is used.");
        return false;
    }
    try {
        const auto json = nlohmann::json::parse(in);
        if (!json.is_object()) {
            Log::Once(LogLevel::Warning, "Mixer snapshot file '" + path.string() +
                                             "' holds no snapshots by name (an object is expected); the built-in mix is used.");
            return false;
        }
        // Edits go to copies that are committed together at the end: a value of the wrong type
        // throws partway, and the members must then still be as they were.
        auto snapshots = snapshots_;
        for (size_t s = 0; s < snapshots.size(); ++s) {
            if (!json.contains(snapshots[s].name)) continue;
            const auto& snap = json.at(snapshots[s].name);
            for (int g = 0; g < kMixerGroupCount; ++g) {
                const char* name = MixerGroupName(static_cast<MixerGroup>(g));
                if (!snap.contains(name)) continue;
                const auto& group = snap.at(name);
                auto& dst = snapshots[s].values.groups[static_cast<size_t>(g)];
                dst.volumeDb = group.value("volumeDb", dst.volumeDb);
                dst.lowPassHz = group.value("lowPassHz", dst.lowPassHz);
            }
        }
        LimiterSettings limiter = limiter_;
        if (json.contains("Limiter")) {
            const auto& l = json.at("Limiter");
            limiter.on = l.value("on", limiter.on);
            limiter.ceilingDb = l.value("ceilingDb", limiter.ceilingDb);
            limiter.lookaheadMs = l.value("lookaheadMs", limiter.lookaheadMs);
            limiter.releaseMs = l.value("releaseMs", limiter.releaseMs);
        }
        DuckSettings duck = duck_;
        if (json.contains("Ducking")) {
            const auto& d = json.at("Ducking");
            duck.on = d.value("on", duck.on);
            duck.attackMs = d.value("attackMs", duck.attackMs);
            duck.holdMs = d.value("holdMs", duck.holdMs);
            duck.releaseMs = d.value("releaseMs", duck.releaseMs);
            if (d.contains("depthDb")) {
                for (int g = 0; g < kMixerGroupCount; ++g) {
                    // A depthDb table replaces the whole set: a group it does not name gets 0, not
                    // its earlier depth.
                    duck.depthDb[static_cast<size_t>(g)] = d.at("depthDb").value(MixerGroupName(static_cast<MixerGroup>(g)), 0.0f);
                }
            }
        }
        snapshots_ = snapshots;
        limiter_ = limiter;
        duck_ = duck;
        // At rest Advance does nothing, so the reloaded target is copied in here, replacing
        // anything set through SetGroup. During a transition Advance picks it up.
        if (!InTransition() && !snapshots_.empty()) current_ = snapshots_[Index(target_)].values;
    } catch (const nlohmann::json::exception& e) {
        Log::Once(LogLevel::Warning, "Mixer snapshot file '" + path.string() + "' is not valid (" + e.what() +
                                         "); the built-in mix is used.");
        return false;
    }
    return true;
}

} // namespace engine
