#pragma once
#include <cstdint>
#include <string>

#include "audio/Rng.h"

namespace bake {

enum class Waveform { Sine, Square, Saw, Triangle, Pulse, Noise, Pink, Brown };

// Parses a recipe's oscillator name ("sine", "square", ...); throws std::runtime_error on others.
Waveform parseWaveform(const std::string& name);

// One band-limited oscillator. Square, saw and pulse are corrected with polynomial steps at
// their edges, which keeps the high voices of a tune from aliasing into whistles.
class Oscillator {
public:
    Oscillator(Waveform waveform, std::uint64_t seed, double sampleRate, float pulseWidth = 0.5f);

    // Next sample at `frequency` Hz; `phaseOffset` (in cycles) is used for phase modulation.
    float next(double frequency, double phaseOffset = 0.0);
    void setPhase(double cycles) { phase_ = cycles - static_cast<long long>(cycles); }
    // Noise draws a new value every `samples` calls and holds it between: run at several times
    // the clip's rate, it then keeps the colour and level it has at the clip's rate.
    void setNoiseHold(int samples) { noiseHold_ = samples > 1 ? samples : 1; }

private:
    float noise();

    Waveform waveform_;
    Rng rng_;
    double sampleRate_;
    float pulseWidth_;
    double phase_ = 0.0;
    float pink_[7] = {0, 0, 0, 0, 0, 0, 0};
    float brown_ = 0.0f;
    int noiseHold_ = 1;
    int noiseAge_ = 0;
    float heldNoise_ = 0.0f;
};

}  // namespace bake
