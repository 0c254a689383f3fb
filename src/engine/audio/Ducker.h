#pragma once
// The mixer's ducking (see DuckSettings), moved on once a block on the audio thread.
#include "engine/audio/DuckSettings.h"

namespace engine {

class Ducker {
public:
    void Configure(const DuckSettings& settings);
    bool On() const { return settings_.on; }
    void SetKey(bool on) { key_ = on; }
    // Moves the duck on by a block of n frames and returns the share of the full depth reached at
    // the block's end (0 to 1).
    float Advance(int n);
    float Share() const { return share_; }
    // A group's gain at a share of its depth.
    float Gain(MixerGroup group, float share) const;

private:
    DuckSettings settings_;
    bool key_ = false;
    float share_ = 0;
    int offFrames_ = 0;   // frames since the key was last on
};

} // namespace engine
