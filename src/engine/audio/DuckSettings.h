#pragma once
// Ducking: while the game says its key is on (the enemies are on the field, say), some groups step
// down, and come back once it has been off for a while. The step is a fixed depth, not one that
// follows a level, so the bed does not pump with every sound; it glides in decibels over the
// attack and the release. Driven by what the game knows rather than by a level measured in the
// mix, it is the same whatever is heard, so a mix rendered with some clips silenced still adds
// up to its parts.
#include <array>

#include "engine/audio/AudioFormat.h"

namespace engine {

struct DuckSettings {
    bool on = false;
    float attackMs = 300.0f;      // from no duck to the full depth
    float holdMs = 1500.0f;       // the key off this long before the release starts
    float releaseMs = 2000.0f;    // from the full depth back to none
    std::array<float, kMixerGroupCount> depthDb{};   // by group; 0 leaves a group alone
    friend bool operator==(const DuckSettings&, const DuckSettings&) = default;
};

} // namespace engine
