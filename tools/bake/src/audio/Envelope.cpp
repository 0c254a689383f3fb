#include "audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace bake {

Envelope::Envelope(const EnvelopeShape& shape, double gateSeconds, double sampleRate)
    : shape_(shape), gate_(std::max(0.0, gateSeconds)), dt_(1.0 / sampleRate) {
    shape_.attack = std::max(shape_.attack, 0.0005);  // a zero attack would click
    shape_.release = std::max(shape_.release, 0.001);
}

double Envelope::shaped(double x, double curve) {
    // Falls from 1 at x=0 to 0 at x=1; an exponential bend with the end pinned to exactly 0.
    if (curve < 1e-3) return 1.0 - x;
    return (std::exp(-curve * x) - std::exp(-curve)) / (1.0 - std::exp(-curve));
}

float Envelope::next() {
    const double t = t_;
    t_ += dt_;
    if (t < gate_) {
        if (t < shape_.attack) {
            level_ = t / shape_.attack;
        } else if (t < shape_.attack + shape_.decay) {
            const double x = (t - shape_.attack) / shape_.decay;
            level_ = shape_.sustain + (1.0 - shape_.sustain) * shaped(x, shape_.curve);
        } else {
            level_ = shape_.sustain;
        }
        return static_cast<float>(level_);
    }
    if (releaseFrom_ < 0.0) releaseFrom_ = level_;
    const double x = (t - gate_) / shape_.release;
    if (x >= 1.0) return 0.0f;
    return static_cast<float>(releaseFrom_ * shaped(x, shape_.curve));
}

}  // namespace bake
