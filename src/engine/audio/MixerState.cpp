#include "engine/audio/MixerState.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr const char* kSnapshotNames[kMixerSnapshotCount] = {"Default", "Pause", "MusicRoom", "IntroOutro"};

GroupSettings Lerp(const GroupSettings& a, const GroupSettings& b, float t) {
    GroupSettings out;
    out.volumeDb = a.volumeDb + (b.volumeDb - a.volumeDb) * t;
    const float la = std::log2(std::clamp(a.lowPassHz, 10.0f, 24000.0f));
    const float lb = std::log2(std::clamp(b.lowPassHz, 10.0f, 24000.0f));
    out.lowPassHz = std::exp2(la + (lb - la) * t);
    if (t >= 1.0f) out.lowPassHz = b.lowPassHz;
    return out;
}
} // namespace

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

SnapshotSettings MixerState::DefaultValues(MixerSnapshotId id) {
    SnapshotSettings s;
    using G = MixerGroup;
    switch (id) {
    case MixerSnapshotId::Default:
        // Play: the enemies (World) and the game's own cues stay on top; music and ambience sit
        // under them so that an approaching enemy is never masked.
        s[G::Music] = {-6, 22000};
        s[G::Ambience] = {-4, 22000};
        break;
    case MixerSnapshotId::Pause:
        // The world is dimmed and muffled, as if behind a door; menu cues and speech stay clear.
        s[G::Music] = {-9, 22000};
        s[G::Ambience] = {-14, 1200};
        s[G::World] = {-12, 800};
        break;
    case MixerSnapshotId::MusicRoom:
        // The music is the point: it comes up to full, everything else steps far back.
        s[G::Music] = {0, 22000};
        s[G::Ambience] = {-30, 1200};
        s[G::World] = {-30, 800};
        s[G::Effects] = {-6, 22000};
        s[G::Voice] = {-6, 22000};
        break;
    case MixerSnapshotId::IntroOutro:
        // The commentator tells the story: world, effects and music duck under the voice.
        s[G::Music] = {-12, 22000};
        s[G::Ambience] = {-10, 22000};
        s[G::World] = {-12, 3000};
        s[G::Effects] = {-10, 22000};
        break;
    }
    return s;
}

MixerState::MixerState() {
    for (int i = 0; i < kMixerSnapshotCount; ++i) snapshots_[i] = DefaultValues(static_cast<MixerSnapshotId>(i));
    current_ = from_ = snapshots_[Index(MixerSnapshotId::Default)];
}

float MixerState::DbToGain(float db) {
    if (db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

void MixerState::TransitionTo(MixerSnapshotId id, double seconds) {
    target_ = id;
    from_ = current_;
    if (seconds <= 0) {
        current_ = snapshots_[Index(id)];
        duration_ = remaining_ = 0;
        return;
    }
    duration_ = remaining_ = seconds;
}

void MixerState::Advance(double realSeconds) {
    if (remaining_ <= 0) return;
    remaining_ -= std::max(0.0, realSeconds);
    // Frame times summed in floating point land a hair short of the duration; that is arrival.
    if (remaining_ < 1e-6) remaining_ = 0;
    const float t = remaining_ <= 0 ? 1.0f : static_cast<float>(1.0 - remaining_ / duration_);
    const SnapshotSettings& to = snapshots_[Index(target_)];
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
        auto snapshots = snapshots_;
        for (int s = 0; s < kMixerSnapshotCount; ++s) {
            if (!json.contains(kSnapshotNames[s])) continue;
            const auto& snap = json.at(kSnapshotNames[s]);
            for (int g = 0; g < kMixerGroupCount; ++g) {
                const char* name = MixerGroupName(static_cast<MixerGroup>(g));
                if (!snap.contains(name)) continue;
                const auto& group = snap.at(name);
                auto& dst = snapshots[static_cast<size_t>(s)].groups[static_cast<size_t>(g)];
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
                    duck.depthDb[static_cast<size_t>(g)] = d.at("depthDb").value(MixerGroupName(static_cast<MixerGroup>(g)), 0.0f);
                }
            }
        }
        snapshots_ = snapshots;
        limiter_ = limiter;
        duck_ = duck;
        if (!InTransition()) current_ = snapshots_[Index(target_)];
    } catch (const nlohmann::json::exception& e) {
        Log::Once(LogLevel::Warning, "Mixer snapshot file '" + path.string() + "' is not valid (" + e.what() +
                                         "); the built-in mix is used.");
        return false;
    }
    return true;
}

} // namespace engine
