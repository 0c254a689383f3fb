/*
 * Makes one sample per call of a tone or of noise. Each call to next() reads the waveform at the
 * running phase plus the caller's offset, then moves the phase on by frequency / sampleRate
 * cycles, so the wave runs on without a jump when the frequency changes. The noise waveforms
 * ignore frequency and phase: they take their values from the seeded generator through noise(),
 * where the pink and brown filters carry state from one draw to the next.
 */
#include "audio/Oscillator.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace bake {

Waveform parseWaveform(const std::string& name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "pulse") return Waveform::Pulse;
    if (name == "noise") return Waveform::Noise;
    if (name == "pink") return Waveform::Pink;
    if (name == "brown") return Waveform::Brown;
    throw std::runtime_error("unknown oscillator '" + name +
                             "' (use sine, square, saw, triangle, pulse, noise, pink or brown)");
}

Oscillator::Oscillator(Waveform waveform, std::uint64_t seed, double sampleRate, float pulseWidth)
    : waveform_(waveform), rng_(seed), sampleRate_(sampleRate), pulseWidth_(pulseWidth) {}

namespace {
// Polynomial band-limited step residual around a discontinuity at phase 0.
inline double polyBlep(double t, double dt) {
    // Just after the edge: with dt = 0.01 and t = 0.005 the scaled t is 0.5 and the result is 0.5
    // + 0.5 - 0.25 - 1 = -0.25. A dt of 0 enters neither branch, so nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
inline double wrap(double x) { return x - std::floor(x); }
}  // namespace

float Oscillator::noise() {
    const float white = rng_.bipolar();
    switch (waveform_) {
    case Waveform::Pink: {
        // Sum of one-pole filtered white noise at staggered corners: a -3 dB/octave slope.
        pink_[0] = 0.99886f * pink_[0] + white * 0.0555179f;
        pink_[1] = 0.99332f * pink_[1] + white * 0.0750759f;
        pink_[2] = 0.96900f * pink_[2] + white * 0.1538520f;
        pink_[3] = 0.86650f * pink_[3] + white * 0.3104856f;
        pink_[4] = 0.55000f * pink_[4] + white * 0.5329522f;
        pink_[5] = -0.7616f * pink_[5] - white * 0.0168980f;
        const float out = pink_[0] + pink_[1] + pink_[2] + pink_[3] + pink_[4] + pink_[5] +
                          pink_[6] + white * 0.5362f;
        pink_[6] = white * 0.115926f;
        return out * 0.11f;
    }
    case Waveform::Brown:
        // Leaky integration keeps the walk from drifting away from zero.
        brown_ = (brown_ + 0.02f * white) * 0.998f;
        return brown_ * 3.5f;
    default:
        return white;
    }
}

float Oscillator::next(double frequency, double phaseOffset) {
    const double dt = std::fabs(frequency) / sampleRate_;
    double out = 0.0;
    const double p = wrap(phase_ + phaseOffset);
    switch (waveform_) {
    case Waveform::Sine:
        out = std::sin(2.0 * std::numbers::pi * p);
        break;
    case Waveform::Saw:
        out = 2.0 * p - 1.0 - polyBlep(p, dt);
        break;
    case Waveform::Square:
    case Waveform::Pulse: {
        const double width = waveform_ == Waveform::Square ? 0.5 : pulseWidth_;
        // The second correction belongs to the falling edge, so the phase is shifted to put that
        // edge at 0: with width 0.25, p = 0.3 becomes 0.05.
        out = (p < width ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(wrap(p - width + 1.0), dt);
        break;
    }
    case Waveform::Triangle:
        out = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        break;
    case Waveform::Noise:
    case Waveform::Pink:
    case Waveform::Brown:
        // With a hold of 4, calls 0, 4, 8 and so on draw a value, and the pink and brown filters
        // step only then.
        if (noiseAge_ == 0) heldNoise_ = noise();
        noiseAge_ = (noiseAge_ + 1) % noiseHold_;
        out = heldNoise_;
        break;
    }
    phase_ = wrap(phase_ + dt);
    return static_cast<float>(out);
}

}  // namespace bake
