#pragma once
#include <array>

#include "audio/AudioBuffer.h"

namespace bake {

// How a sound spreads its energy over the spectrum: the share of energy in each octave band
// (centres 31 Hz to 16 kHz) and the spectral centroid. Used to prove that the element loops
// stay apart from one another.
class SpectralProfile {
public:
    static constexpr int kBands = 10;
    static constexpr double kFloorDb = -60.0;

    std::array<double, kBands> bandDb{};  // energy share per band in dB, floored at kFloorDb
    double centroidHz = 0.0;

    static double bandCentre(int band);
    static SpectralProfile of(const AudioBuffer& buffer);

    // Root-mean-square difference of two band profiles in dB.
    static double distanceDb(const SpectralProfile& a, const SpectralProfile& b);
};

}  // namespace bake
