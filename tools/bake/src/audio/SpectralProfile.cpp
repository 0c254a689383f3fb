/*
 * Measures where a clip's energy lies in the spectrum. Both shareAbove() and of() start from
 * powerSpectrum(), which adds up the power of its windows without dividing by their number, so its
 * values are useful only as ratios to the clip's own total. distanceDb() then compares two
 * finished profiles band by band.
 */
#include "audio/SpectralProfile.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace bake {

namespace {

// In-place radix-2 transform, so the size must be a power of two. The first loop puts the input
// into bit-reversed order (of 8 values, 1 swaps with 4 and 3 with 6; the test i < j keeps a pair
// from being swapped back). The second joins blocks of 2, 4, 8 and so on.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / double(len);
        const std::complex<double> wl(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

constexpr std::size_t kWindow = 4096;

// Power per bin of Hann windows half overlapped over the whole clip (one window for a short clip).
std::vector<double> powerSpectrum(const AudioBuffer& buffer) {
    const std::size_t frames = buffer.frames();
    std::vector<double> power(kWindow / 2 + 1, 0.0);
    std::vector<double> hann(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(kWindow));
    std::vector<std::complex<double>> bins(kWindow);
    // A clip of 10000 frames gets windows starting at 0, 2048 and 4096; one shorter than 4096
    // frames gets a single window filled up with zeros.
    for (std::size_t start = 0; start + kWindow <= std::max(frames, kWindow); start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            double s = 0.0;
            if (start + i < frames)
                for (int c = 0; c < buffer.channels(); ++c) s += buffer.at(start + i, c);
            bins[i] = {s * hann[i], 0.0};
        }
        fft(bins);
        for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(bins[k]);
        if (frames < kWindow) break;
    }
    return power;
}

}  // namespace

double SpectralProfile::shareAbove(const AudioBuffer& buffer, double hz) {
    const std::vector<double> power = powerSpectrum(buffer);
    const double binHz = double(buffer.sampleRate()) / double(kWindow);
    double total = 0.0, above = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        if (double(k) * binHz > hz) above += power[k];
    }
    return total > 0.0 ? above / total : 0.0;
}

double SpectralProfile::bandCentre(int band) { return 31.25 * std::pow(2.0, band); }

SpectralProfile SpectralProfile::of(const AudioBuffer& buffer) {
    const std::vector<double> power = powerSpectrum(buffer);

    SpectralProfile p;
    std::array<double, kBands> energy{};
    double total = 0.0, weighted = 0.0;
    const double binHz = double(buffer.sampleRate()) / double(kWindow);
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = double(k) * binHz;
        total += power[k];
        weighted += power[k] * f;
        for (int b = 0; b < kBands; ++b) {
            // Band 5 is centred on 1000 Hz and runs from about 707 to 1414 Hz. Bins outside the
            // ten bands, such as bin 1 at 11.7 Hz in a 48 kHz clip, still count in the total and
            // the centroid.
            const double lo = bandCentre(b) / std::numbers::sqrt2, hi = bandCentre(b) * std::numbers::sqrt2;
            if (f >= lo && f < hi) energy[b] += power[k];
        }
    }
    p.centroidHz = total > 0.0 ? weighted / total : 0.0;
    for (int b = 0; b < kBands; ++b) {
        const double share = total > 0.0 ? energy[b] / total : 0.0;
        // The 1e-12 keeps log10 from seeing 0 for an empty band. A share of 0.1 gives -10 dB, and
        // one below 0.001 ends at the floor of -30.
        p.bandDb[b] = std::max(kFloorDb, 10.0 * std::log10(std::max(share, 1e-12)));
    }
    return p;
}

double SpectralProfile::distanceDb(const SpectralProfile& a, const SpectralProfile& b) {
    double sum = 0.0;
    for (int i = 0; i < kBands; ++i) sum += (a.bandDb[i] - b.bandDb[i]) * (a.bandDb[i] - b.bandDb[i]);
    return std::sqrt(sum / kBands);
}

}  // namespace bake
