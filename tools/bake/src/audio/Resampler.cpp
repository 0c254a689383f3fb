/*
 * Computes each output frame as a weighted average of the input frames around its source position.
 * The weights come from a kernel table built once per call, whose width and cutoff depend on
 * `step`, which must be positive. Positions outside the input wrap round for a loop and count as
 * silence otherwise.
 */
#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bake {

namespace {
constexpr int kTableResolution = 512;  // kernel samples per input frame
}

AudioBuffer Resampler::resample(const AudioBuffer& input, double step, int outputRate, bool cyclic) {
    const std::size_t inFrames = input.frames();
    const std::size_t outFrames = inFrames == 0 ? 0 : std::size_t(std::floor(double(inFrames) / step));
    AudioBuffer out(input.channels(), outFrames, outputRate);
    if (outFrames == 0) return out;

    // When reading faster than the source, lower the kernel's cutoff so nothing folds back.
    const double cutoff = std::min(1.0, 1.0 / step) * 0.95;
    // At step 1 the cutoff is 0.95 and the half width 11; at step 2 they are 0.475 and 22, so
    // reading faster costs more per output frame.
    const int halfWidth = int(std::ceil(10.0 / cutoff));
    // Blackman-windowed sinc, tabulated once; the inner loop only interpolates the table.
    std::vector<float> table(std::size_t(halfWidth * kTableResolution + 2), 0.0f);
    for (std::size_t t = 0; t < table.size(); ++t) {
        const double x = double(t) / kTableResolution;
        const double wx = x / halfWidth;
        if (wx >= 1.0) continue;
        const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * wx) +
                              0.08 * std::cos(2.0 * std::numbers::pi * wx);
        const double arg = std::numbers::pi * x * cutoff;
        table[t] = float(window * (arg < 1e-9 ? 1.0 : std::sin(arg) / arg));
    }
    auto kernel = [&](double x) {
        const double pos = std::fabs(x) * kTableResolution;
        const std::size_t i = std::size_t(pos);
        if (i + 1 >= table.size()) return 0.0f;
        const float frac = float(pos - double(i));
        return table[i] + (table[i + 1] - table[i]) * frac;
    };

    const long long n = static_cast<long long>(inFrames);
    const int channels = input.channels();
    for (std::size_t o = 0; o < outFrames; ++o) {
        // Multiplying instead of adding up steps keeps rounding errors from growing along the
        // clip.
        const double pos = double(o) * step;
        const long long centre = static_cast<long long>(std::floor(pos));
        // Room for two channels at most.
        double acc[2] = {0.0, 0.0};
        double norm = 0.0;
        for (long long k = centre - halfWidth + 1; k <= centre + halfWidth; ++k) {
            const double w = kernel(pos - double(k));
            // Counted even for frames outside the clip, so its edges fade towards silence instead
            // of being boosted.
            norm += w;
            long long idx = k;
            if (cyclic) {
                // The remainder keeps the sign: for n = 10, -3 stays -3 and then becomes 7.
                idx %= n;
                if (idx < 0) idx += n;
            } else if (idx < 0 || idx >= n) {
                continue;
            }
            for (int c = 0; c < channels; ++c) acc[c] += w * input.at(std::size_t(idx), c);
        }
        for (int c = 0; c < channels; ++c)
            out.at(o, c) = static_cast<float>(norm > 1e-9 ? acc[c] / norm : 0.0);
    }
    return out;
}

}  // namespace bake
