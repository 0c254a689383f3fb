#include "audio/Decimator.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace bake {

namespace {
// A Blackman window's transition band is about 5.5 / taps of the sampling rate wide; its stop band
// lies some 74 dB down.
constexpr double kBlackmanTransition = 5.5;
}  // namespace

std::vector<float> Decimator::decimate(const std::vector<float>& input, int factor, double outputRate) {
    if (factor <= 1) return input;
    const double inputRate = outputRate * factor;
    const double cutoff = 0.5 * (kPassEdgeHz + kStopEdgeHz) / inputRate;   // cycles per input sample
    const double transition = (kStopEdgeHz - kPassEdgeHz) / inputRate;
    const int half = int(std::ceil(kBlackmanTransition / transition / 2.0));
    std::vector<double> kernel(std::size_t(2 * half + 1));
    double sum = 0.0;
    for (int k = -half; k <= half; ++k) {
        const double x = double(k);
        const double wx = std::numbers::pi * (x + half) / half;   // 0 .. 2 pi across the kernel
        const double window = 0.42 - 0.5 * std::cos(wx) + 0.08 * std::cos(2.0 * wx);
        const double sinc = k == 0 ? 2.0 * cutoff : std::sin(2.0 * std::numbers::pi * cutoff * x) / (std::numbers::pi * x);
        kernel[std::size_t(k + half)] = window * sinc;
        sum += window * sinc;
    }
    for (double& w : kernel) w /= sum;   // unity gain at 0 Hz

    const long long n = static_cast<long long>(input.size());
    std::vector<float> out(std::size_t((n + factor - 1) / factor), 0.0f);
    for (std::size_t o = 0; o < out.size(); ++o) {
        const long long centre = static_cast<long long>(o) * factor;
        double acc = 0.0;
        for (int k = -half; k <= half; ++k) {
            const long long i = centre + k;
            if (i >= 0 && i < n) acc += kernel[std::size_t(k + half)] * input[std::size_t(i)];
        }
        out[o] = float(acc);
    }
    return out;
}

}  // namespace bake
