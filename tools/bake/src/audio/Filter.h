#pragma once
#include <string>

namespace bake {

enum class FilterType { LowPass, HighPass, BandPass, Notch };

FilterType parseFilterType(const std::string& name);

// A state-variable filter in the trapezoidal form: it stays stable while its cutoff sweeps,
// which the recipes do all the time (wah, falling thunder, rising whooshes).
class Filter {
public:
    Filter(FilterType type, double sampleRate);

    // Cutoff in Hz (clamped below Nyquist), resonance as Q (0.5 is soft, 10 rings).
    void set(double cutoff, double q);
    float process(float x);

private:
    FilterType type_;
    double sampleRate_;
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace bake
