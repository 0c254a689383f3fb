#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "audio/Envelope.h"
#include "audio/Filter.h"

namespace bake {

struct FilterSpec {
    FilterType type = FilterType::LowPass;
    double cutoff = 1000.0;
    double cutoffEnd = -1.0;  // below 0: no sweep
    double q = 0.707;
    double sweepTime = -1.0;  // below 0: sweep over the whole layer
};

// How one layer repeats itself: at a fixed pace ("every") or at random moments ("rate" per
// second, like the pops of a fire), each copy a little different.
struct RepeatSpec {
    double every = 0.0;
    double rate = 0.0;
    int count = 0;             // 0: as many as fit before `until`
    double until = -1.0;       // seconds; below 0: the sound's duration
    double jitter = 0.0;       // seconds of random shift per copy
    double pitchJitter = 0.0;  // semitones, uniform +/-
    double gainJitter = 0.0;   // dB, uniform +/-
    double panJitter = 0.0;
    double lengthJitter = 0.0; // fraction of the length, uniform +/-
    double pitchStep = 0.0;    // semitones added per copy (rising arpeggios)
    double gainStep = 0.0;     // dB added per copy
    bool active() const { return every > 0.0 || rate > 0.0 || count > 1; }
};

// One voice of a sound: a source (an oscillator or speech), shaped by an envelope, modulated,
// filtered and placed in time and in the stereo field.
struct LayerSpec {
    std::string source = "sine";  // an oscillator name, or "speech"
    std::string text;             // for speech
    std::string speaker;          // for speech
    double frequency = 440.0;
    double frequencyEnd = -1.0;  // below 0: steady pitch
    double sweepTime = -1.0;     // below 0: sweep over the gate
    double start = 0.0;
    double length = 0.2;         // gate in seconds (the release follows)
    EnvelopeShape envelope;
    double gainDb = 0.0;
    double pan = 0.0;
    double panEnd = -2.0;        // below -1: the pan does not move
    double vibratoRate = 0.0, vibratoDepth = 0.0;   // Hz, semitones
    double tremoloRate = 0.0, tremoloDepth = 0.0;   // Hz, 0..1
    double fmRatio = 0.0, fmIndex = 0.0, fmIndexEnd = -1.0;
    int unison = 1;
    double detune = 0.0;         // cents between the outermost unison voices
    double pulseWidth = 0.5;
    double drive = 0.0;          // soft saturation; 0 is clean
    int crush = 1;               // hold each sample this many times: a gritty, digital edge
    bool continuous = false;     // a bed that runs the whole sound (loops cross-fade it)
    std::vector<FilterSpec> filters;
    RepeatSpec repeat;

    // Reads a layer; throws std::runtime_error with the field that was wrong.
    static LayerSpec fromJson(const nlohmann::json& j);
};

}  // namespace bake
