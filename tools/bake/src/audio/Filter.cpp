/*
 * Turns a filter name into a type and runs samples through two integrators, from which the low,
 * band, high or notch output is taken. `set` recomputes the coefficients but leaves the
 * integrators' state alone, so it can be called between `process` calls without a restart.
 */
#include "audio/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace bake {

FilterType parseFilterType(const std::string& name) {
    if (name == "lowpass") return FilterType::LowPass;
    if (name == "highpass") return FilterType::HighPass;
    if (name == "bandpass") return FilterType::BandPass;
    if (name == "notch") return FilterType::Notch;
    throw std::runtime_error("unknown filter '" + name +
                             "' (use lowpass, highpass, bandpass or notch)");
}

Filter::Filter(FilterType type, double sampleRate) : type_(type), sampleRate_(sampleRate) {
    set(1000.0, 0.707);
}

void Filter::set(double cutoff, double q) {
    // The tangent grows without bound towards half the sample rate; at 48 kHz the limit is 23520
    // Hz.
    cutoff = std::clamp(cutoff, 10.0, sampleRate_ * 0.49);
    g_ = std::tan(std::numbers::pi * cutoff / sampleRate_);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Filter::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // `v1` and `v2` must both be computed from the old state before it moves on.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type_) {
    case FilterType::LowPass: return static_cast<float>(v2);
    case FilterType::BandPass: return static_cast<float>(v1);
    case FilterType::HighPass: return static_cast<float>(x - k_ * v1 - v2);
    case FilterType::Notch: return static_cast<float>(x - k_ * v1);
    }
    return x;
}

}  // namespace bake
