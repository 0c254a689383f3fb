/*
 * Computes a note's gain sample by sample: the constructor turns the shape into per-sample
 * factors, and `next` advances the time and picks attack, decay, sustain or release from it.
 * `next` must be called once per sample in order, as the exponentials and the release's starting
 * level are carried from call to call.
 */
#include "audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace bake {

Envelope::Envelope(const EnvelopeShape& shape, double gateSeconds, double sampleRate)
    : shape_(shape), gate_(std::max(0.0, gateSeconds)), dt_(1.0 / sampleRate) {
    shape_.attack = std::max(shape_.attack, 0.0005);  // a zero attack would click
    shape_.release = std::max(shape_.release, 0.001);
    // Decay and release follow (e^(-c x) - e^(-c)) / (1 - e^(-c)) for x from 0 to 1; the
    // exponential part is stepped by one multiplication per sample.
    const double c = shape_.curve < 1e-3 ? 0.0 : shape_.curve;
    floor_ = c > 0.0 ? std::exp(-c) : 0.0;
    decayStep_ = shape_.decay > 0.0 ? std::exp(-c * dt_ / shape_.decay) : 1.0;
    releaseStep_ = std::exp(-c * dt_ / shape_.release);
}

double Envelope::shaped(double x, double curve) {
    if (curve < 1e-3) return 1.0 - x;
    return (std::exp(-curve * x) - std::exp(-curve)) / (1.0 - std::exp(-curve));
}

float Envelope::next() {
    const double t = t_;
    t_ += dt_;
    const bool linear = shape_.curve < 1e-3;
    if (t < gate_) {
        if (t < shape_.attack) {
            level_ = t / shape_.attack;
        } else if (t < shape_.attack + shape_.decay) {
            double fall;
            if (linear) {
                fall = 1.0 - (t - shape_.attack) / shape_.decay;
            } else {
                // At curve 3 the floor is 0.0498, so halfway through the decay `fall` is (0.2231 -
                // 0.0498) / 0.9502, about 0.18.
                fall = (expDecay_ - floor_) / (1.0 - floor_);
                expDecay_ *= decayStep_;
            }
            level_ = shape_.sustain + (1.0 - shape_.sustain) * std::max(0.0, fall);
        } else {
            level_ = shape_.sustain;
        }
        return static_cast<float>(level_);
    }
    // Taken once, at the first sample past the gate; -1 marks it as unset. A 2 ms gate in a 5 ms
    // attack releases from about 0.4, and a zero gate gives silence.
    if (releaseFrom_ < 0.0) releaseFrom_ = level_;
    const double x = (t - gate_) / shape_.release;
    if (x >= 1.0) return 0.0f;
    double fall;
    if (linear) {
        fall = 1.0 - x;
    } else {
        fall = (expRelease_ - floor_) / (1.0 - floor_);
        expRelease_ *= releaseStep_;
    }
    return static_cast<float>(releaseFrom_ * std::max(0.0, fall));
}

}  // namespace bake
