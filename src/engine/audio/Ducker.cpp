/*
 * Moves one share between 0 and 1 by the key and block length, then scales each group's decibel
 * depth by it, so all groups glide together.
 */
#include "engine/audio/Ducker.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Ducker::Configure(const DuckSettings& settings) {
    if (!settings.on) share_ = 0;
    settings_ = settings;
}

float Ducker::Advance(int n) {
    if (!settings_.on || n <= 0) return share_;
    // Capped so the count cannot overflow however long the key stays off.
    constexpr int kLongAgo = 1 << 30;
    offFrames_ = key_ ? 0 : std::min(offFrames_ + n, kLongAgo);
    const float seconds = static_cast<float>(n) / kMixRate;
    if (key_) {
        // A 30 ms block against a 300 ms attack adds 0.1; the 1 ms floor prevents division by
        // zero.
        share_ = std::min(1.0f, share_ + seconds / std::max(1e-3f, settings_.attackMs * 0.001f));
    } else if (static_cast<float>(offFrames_) > settings_.holdMs * 0.001f * kMixRate) {
        share_ = std::max(0.0f, share_ - seconds / std::max(1e-3f, settings_.releaseMs * 0.001f));
    }
    return share_;
}

float Ducker::Gain(MixerGroup group, float share) const {
    // Depths are negative to duck: -6 at share 0.5 is -3 dB, a gain near 0.71.
    const float db = settings_.depthDb[GroupIndex(group)] * share;
    return db == 0 ? 1.0f : std::pow(10.0f, db / 20.0f);
}

} // namespace engine
