#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "audio/Reverb.h"

namespace bake {

// How one character sounds: an espeak-ng voice and its settings, then a little processing.
// `tape` replays the speech slower (below 1: lower, bigger, a giant) or faster (above 1: smaller).
struct Speaker {
    std::string name;
    std::string voice = "en";
    int rate = 170;      // words per minute
    int pitch = 50;      // 0..100
    int range = 50;      // 0..100, how much the pitch moves
    int wordGap = 0;     // in 10 ms units
    double tape = 1.0;
    double highpass = 70.0;
    double lowpass = 12000.0;
    double ringFrequency = 0.0;  // Hz; a low ring modulation gives a growl, 0 is off
    double ringMix = 0.0;
    double drive = 0.0;
    ReverbSettings reverb;

    // Throws std::runtime_error naming the speaker when a field has the wrong type.
    static Speaker fromJson(const std::string& name, const nlohmann::json& j);
};

}  // namespace bake
