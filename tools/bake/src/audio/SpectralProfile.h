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
    static constexpr double kFloorDb = -30.0;

    // Energy share per band in dB. Bands below kFloorDb (a thousandth of the energy) count as
    // silent: whether a band holds -45 or -60 dB makes no difference a listener could use.
    std::array<double, kBands> bandDb{};
    double centroidHz = 0.0;

    static double bandCentre(int band);
    static SpectralProfile of(const AudioBuffer& buffer);
    // The share of a clip's energy (its channels summed) above `hz`: what a clip keeps above the
    // band every sound should stay in.
    static double shareAbove(const AudioBuffer& buffer, double hz);

    // Root-mean-square difference of two band profiles in dB.
    static double distanceDb(const SpectralProfile& a, const SpectralProfile& b);
};

}  // namespace bake
