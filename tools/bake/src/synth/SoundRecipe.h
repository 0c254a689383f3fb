#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "audio/Reverb.h"
#include "synth/LayerSpec.h"

namespace bake {

// A sound effect or ambience loop: layers mixed, then room and tape speed.
struct SoundRecipe {
    std::string name;
    std::string category;
    double duration = 0.0;    // loops: the loop length; others: 0 to end with the last layer
    bool loop = false;
    int channels = 1;
    double loopFade = 1.0;    // seconds that continuous layers cross-fade over the loop seam
    double tape = 1.0;        // replay speed of the finished sound (below 1: lower and slower)
    // A lane's mark on a finished sound: its replay speed on top of `tape`, then a steady throb of
    // the whole sound (its loudness dips by `pulseDepth`, `pulseRate` times a second; a loop gets
    // a whole number of throbs, so it stays seamless).
    double markTape = 1.0;
    double pulseRate = 0.0;
    double pulseDepth = 0.0;
    std::uint64_t seed = 0;
    ReverbSettings reverb;
    std::vector<LayerSpec> layers;

    // Reads a resolved recipe (after "extends" has been applied); throws std::runtime_error.
    static SoundRecipe fromJson(const std::string& name, const nlohmann::json& j);
};

}  // namespace bake
