/*
 * Measures a clip's loudness and brings it to a target. `integrated` filters every channel, sums
 * the squares, averages them over overlapping blocks and gates out the quiet ones. `normalise`
 * repeats gain, `softClip` and a new measurement, since clipping lowers the level the gain had
 * reached. A result of -120 stands for silence, which `normalise` leaves untouched.
 */
#include "audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bake {

namespace {

// Second-order filter whose leading feedback coefficient is taken as 1. `z1` must be updated
// before `z2`, because it needs the previous sample's `z2`.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, derived for any sample rate from their analogue prototypes.
Biquad shelfStage(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPassStage(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

double Loudness::integrated(const AudioBuffer& buffer) {
    const std::size_t frames = buffer.frames();
    const int channels = buffer.channels();
    if (frames == 0) return -120.0;

    // K-weighted squares per frame, summed over channels (all weights are 1 for mono and stereo).
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Fresh filters for each channel, so no history leaks from one into the next.
        Biquad s = shelfStage(buffer.sampleRate()), h = highPassStage(buffer.sampleRate());
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = h.process(s.process(buffer.at(i, c)));
            power[i] += y * y;
        }
    }
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];

    const std::size_t block = std::size_t(0.4 * buffer.sampleRate());
    const std::size_t step = block / 4;
    std::vector<double> blocks;
    if (frames <= block) {
        blocks.push_back(prefix[frames] / double(frames));
    } else {
        // At 48 kHz a block is 19200 frames and starts move by 4800; frames after the last full
        // block don't count.
        for (std::size_t start = 0; start + block <= frames; start += step)
            blocks.push_back((prefix[start + block] - prefix[start]) / double(block));
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-30)); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) {
                sum += z;
                ++n;
            }
        return n == 0 ? 0.0 : sum / n;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -120.0;
    // Averages are of power, not decibels: equal numbers of blocks at -20 and -50 LUFS average
    // about -23, the gate falls at -33 and the result is -20.
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return lufs(relative > 0.0 ? relative : absolute);
}

void Loudness::softClip(AudioBuffer& buffer, float ceiling) {
    // For a ceiling of 0.97 the knee is 0.679, and a sample of 1.0 becomes 0.679 + 0.291 *
    // tanh(1.103), about 0.912. The slope is 1 at the knee, so the bend starts smoothly.
    const float knee = ceiling * 0.7f;
    const float room = ceiling - knee;
    for (float& s : buffer.samples()) {
        const float a = std::fabs(s);
        if (a <= knee) continue;
        const float bent = knee + room * std::tanh((a - knee) / room);
        s = s < 0.0f ? -bent : bent;
    }
}

void Loudness::normalise(AudioBuffer& buffer, double targetLufs, float ceiling) {
    double level = integrated(buffer);
    // The limit ends the loop when the target is too loud for the clipped signal to reach.
    for (int pass = 0; pass < 8; ++pass) {
        if (level <= -119.0) return;  // silence stays silence
        const double gainDb = targetLufs - level;
        if (std::fabs(gainDb) < 0.05) return;
        buffer.scale(static_cast<float>(std::pow(10.0, gainDb / 20.0)));
        // A plain gain moves the loudness by exactly that gain; only rounding off the peaks
        // needs a new measurement.
        if (buffer.peak() <= ceiling * 0.7f) return;
        softClip(buffer, ceiling);
        level = integrated(buffer);
    }
}

}  // namespace bake
