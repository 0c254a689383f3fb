/*
 * Turns interleaved samples into loudness and peak figures. The loudness paths run each channel
 * through two biquads, add the squared outputs per frame, and average that power over a stretch or
 * over gated blocks before converting it to LUFS. The peak path interpolates between samples with
 * a table built on first use. Measure runs both and adds its own pass for sample peak and
 * clipping. Filter history starts from zero in each call, so calls share nothing but that constant
 * table.
 */
#include "mixcheck/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mixcheck {

namespace {

constexpr double kBlockSeconds = 0.4;
constexpr int kBlockSteps = 4;            // blocks overlap by three quarters
constexpr double kAbsoluteGate = -70.0;   // LUFS
constexpr double kRelativeGate = -10.0;   // LU under the absolutely gated mean
constexpr int kOversample = 4;
constexpr int kTapsPerPhase = 24;
constexpr float kFullScale = 1.0f;

// A second-order section in transposed direct form II, with a0 already divided out of the
// coefficients. z1 and z2 carry the history, so one instance must see a single channel's samples
// in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double Process(double x) {
        const double y = b0 * x + z1;
        // Needs z2 from the previous sample, so it must run before z2 is overwritten.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, from their analogue prototypes at 48 kHz.
Biquad ShelfStage() {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / kMeterRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPassStage() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / kMeterRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The floor keeps the logarithm finite for silence, which comes out near -300.7; a mean square of
// 1 gives -0.691.
double Lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-30)); }

// K-weighted power of each frame, summed over the channels.
std::vector<double> WeightedPower(const std::vector<float>& x, int channels, size_t from, size_t to) {
    std::vector<double> power(to - from, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Fresh filters per channel, starting from rest at `from`: nothing before the stretch
        // colours its result.
        Biquad s = ShelfStage(), h = HighPassStage();
        for (size_t i = from; i < to; ++i) {
            const double y = h.Process(s.Process(x[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]));
            power[i - from] += y * y;
        }
    }
    return power;
}

// The interpolating filter's phases: a Kaiser-windowed sinc of kTapsPerPhase taps a phase.
struct Interpolator {
    double taps[kOversample][kTapsPerPhase];
    Interpolator() {
        const double beta = 8.0;
        auto bessel0 = [](double v) {
            double sum = 1, term = 1;
            // Power series of the modified Bessel function I0: each term is the one before times
            // (v / 2k) squared. At v = 8 the last factor is about 0.02, so the sum has long
            // settled.
            for (int k = 1; k < 30; ++k) {
                term *= (v / (2 * k)) * (v / (2 * k));
                sum += term;
            }
            return sum;
        };
        // Phase p gives the signal at p / kOversample of a sample after frame i from the frames
        // i - W + 1 to i + W: tap t weighs frame i - W + 1 + t, at a distance of W - 1 - t + p / 4.
        constexpr int w = kTapsPerPhase / 2;
        for (int p = 0; p < kOversample; ++p) {
            for (int t = 0; t < kTapsPerPhase; ++t) {
                const double arg = (w - 1 - t) + static_cast<double>(p) / kOversample;
                const double u = arg / w;
                const double window = bessel0(beta * std::sqrt(std::max(0.0, 1.0 - u * u))) / bessel0(beta);
                // Phase 0 has arg == 0 at t = 11, where the sinc would divide by zero; its limit
                // there is 1.
                const double sinc = arg == 0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
                taps[p][t] = sinc * window;
            }
        }
        // Each phase passes a constant at unit gain.
        for (auto& phase : taps) {
            double sum = 0;
            for (double t : phase) sum += t;
            for (double& t : phase) t /= sum;
        }
    }
};

} // namespace

// The floor of 1e-6 makes silence read -120 dB, the same figure the loudness functions return for
// no signal.
double LoudnessMeter::ToDb(double linear) { return 20.0 * std::log10(std::max(linear, 1e-6)); }

double LoudnessMeter::Integrated(const std::vector<float>& x, int channels) {
    const size_t frames = x.size() / static_cast<size_t>(channels);
    if (frames == 0) return -120.0;
    const auto power = WeightedPower(x, channels, 0, frames);
    // Running sums, so that each overlapping block's power is one subtraction instead of a fresh
    // loop.
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
    const auto block = static_cast<size_t>(kBlockSeconds * kMeterRate);
    const size_t step = block / kBlockSteps;
    std::vector<double> blocks;
    // A recording no longer than one block is averaged over its own length. Otherwise, blocks of
    // 19200 frames start every 4800: 30000 frames give starts at 0, 4800 and 9600, and the last
    // 1200 frames fall in no block.
    if (frames <= block) {
        blocks.push_back(prefix[frames] / static_cast<double>(frames));
    } else {
        for (size_t start = 0; start + block <= frames; start += step) {
            blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
        }
    }
    // Averages the powers, not the LUFS values, of the blocks strictly above the gate; 0 means
    // that none passed.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int n = 0;
        for (double z : blocks) {
            if (Lufs(z) > gate) {
                sum += z;
                ++n;
            }
        }
        return n == 0 ? 0.0 : sum / n;
    };
    const double absolute = gatedMean(kAbsoluteGate);
    if (absolute <= 0.0) return -120.0;
    // The second gate hangs on the first mean: a mean of -20 LUFS puts it at -30.
    const double relative = gatedMean(Lufs(absolute) + kRelativeGate);
    return Lufs(relative > 0.0 ? relative : absolute);
}

double LoudnessMeter::StretchLufs(const std::vector<float>& x, int channels, size_t from, size_t to) {
    const size_t frames = x.size() / static_cast<size_t>(channels);
    // A stretch running past the end is shortened, and the mean is taken over the frames that
    // remain; one starting at or past the end is empty and gives -120.
    to = std::min(to, frames);
    if (from >= to) return -120.0;
    const auto power = WeightedPower(x, channels, from, to);
    double sum = 0;
    for (double p : power) sum += p;
    return Lufs(sum / static_cast<double>(to - from));
}

double LoudnessMeter::TruePeak(const std::vector<float>& x, int channels) {
    static const Interpolator filter;
    const auto frames = static_cast<long>(x.size() / static_cast<size_t>(channels));
    double peak = 0;
    for (int c = 0; c < channels; ++c) {
        // Frames beyond either end read as zero, so the filter can overhang the recording.
        auto at = [&](long i) {
            return i < 0 || i >= frames ? 0.0 : static_cast<double>(x[static_cast<size_t>(i * channels + c)]);
        };
        for (long i = 0; i < frames; ++i) {
            peak = std::max(peak, std::fabs(at(i)));
            // Phase 0 falls on the sample itself, which was just compared directly; the other
            // three give the points at 1/4, 1/2 and 3/4 of the way to the next.
            for (int p = 1; p < kOversample; ++p) {
                double y = 0;
                for (int t = 0; t < kTapsPerPhase; ++t) y += filter.taps[p][t] * at(i - kTapsPerPhase / 2 + 1 + t);
                peak = std::max(peak, std::fabs(y));
            }
        }
    }
    return peak;
}

MixMeasure LoudnessMeter::Measure(const std::vector<float>& x, int channels) {
    MixMeasure m;
    m.integratedLufs = Integrated(x, channels);
    m.truePeakDb = ToDb(TruePeak(x, channels));
    const size_t frames = x.size() / static_cast<size_t>(channels);
    double peak = 0;
    long run = 0;
    for (size_t i = 0; i < frames; ++i) {
        bool clipped = false;
        for (int c = 0; c < channels; ++c) {
            const float s = std::fabs(x[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]);
            peak = std::max(peak, static_cast<double>(s));
            clipped = clipped || s >= kFullScale;
        }
        // A frame counts once however many of its channels clip. Two clipped frames, a clean one
        // and another clipped one give 3 frames, 2 runs and a longest run of 2. The test for run
        // == 0 must come before the increment, since it marks a new run.
        if (clipped) {
            ++m.clippedFrames;
            if (run == 0) ++m.clippedRuns;
            m.longestClipRun = std::max(m.longestClipRun, ++run);
        } else {
            run = 0;
        }
    }
    m.samplePeakDb = ToDb(peak);
    return m;
}

} // namespace mixcheck
