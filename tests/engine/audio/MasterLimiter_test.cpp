// The master limiter: a mix under its ceiling passes untouched (only later by its latency); a mix
// over it comes out under the ceiling between samples as well as at them, without a step in its
// gain; and once the loud part is over the gain comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/MasterLimiter.h"
#include "mixcheck/LoudnessMeter.h"

namespace {

using engine::LimiterSettings;
using engine::MasterLimiter;
constexpr double kPi = 3.14159265358979323846;

LimiterSettings On(float ceilingDb = -2.0f) {
    LimiterSettings s;
    s.on = true;
    s.ceilingDb = ceilingDb;
    return s;
}

// Runs two channels through the limiter in blocks of 256, returns them interleaved.
std::vector<float> Limit(MasterLimiter& limiter, std::vector<float> left, std::vector<float> right) {
    for (size_t at = 0; at < left.size(); at += 256) {
        const int n = static_cast<int>(std::min<size_t>(256, left.size() - at));
        limiter.Process(left.data() + at, right.data() + at, n);
    }
    std::vector<float> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

std::vector<float> Tone(double hz, double amplitude, size_t frames, double phase = 0) {
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / 48000.0 + phase));
    return out;
}

TEST(MasterLimiter, AMixUnderTheCeilingPassesUntouchedOnlyLater) {
    MasterLimiter limiter;
    limiter.Configure(On());
    const auto left = Tone(440, 0.5, 4800), right = Tone(300, 0.3, 4800);
    const auto out = Limit(limiter, left, right);
    const int delay = limiter.Latency();
    ASSERT_GT(delay, 0);
    for (size_t i = static_cast<size_t>(delay); i < left.size(); ++i) {
        ASSERT_EQ(out[2 * i], left[i - static_cast<size_t>(delay)]) << i;
        ASSERT_EQ(out[2 * i + 1], right[i - static_cast<size_t>(delay)]) << i;
    }
    EXPECT_EQ(limiter.TakeLowestGain(), 1.0f);
}

TEST(MasterLimiter, OffLeavesTheMixAsItIsWithNoDelay) {
    MasterLimiter limiter;
    const auto loud = Tone(440, 1.5, 1000);
    const auto out = Limit(limiter, loud, loud);
    EXPECT_EQ(limiter.Latency(), 0);
    for (size_t i = 0; i < loud.size(); ++i) ASSERT_EQ(out[2 * i], loud[i]);
}

struct LoudCase {
    const char* what;
    std::vector<float> left, right;
};

TEST(MasterLimiter, ALoudMixComesOutUnderTheCeilingBetweenSamplesToo) {
    const size_t n = 48000;
    std::vector<float> burst(n, 0.0f), step(n, 0.0f), clicks(n, 0.0f);
    uint32_t seed = 1;
    for (size_t i = 12000; i < 24000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        burst[i] = (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f) * 1.8f;   // full-band noise, well over
    }
    // Silence, then a loud tone starting at its crest: the attack the look-ahead is for.
    for (size_t i = 20000; i < n; ++i) step[i] = static_cast<float>(1.4 * std::cos(2 * kPi * 2000 * (i - 20000) / 48000.0));
    for (size_t i = 1000; i < n; i += 4000) clicks[i] = (i / 4000) % 2 ? 1.4f : -1.4f;
    const std::vector<LoudCase> cases = {
        {"a tone 6 dB over full scale", Tone(1000, 2.0, n), Tone(1000, 2.0, n)},
        // At a quarter of the rate with its samples between the crests: the samples read 0.71 of
        // the true peak, which is full scale.
        {"a tone whose peaks fall between its samples", Tone(12000, 1.0, n, kPi / 4), Tone(12000, 1.0, n, kPi / 4)},
        {"a burst of noise in one channel", burst, std::vector<float>(n, 0.0f)},
        {"a loud tone out of silence", step, step},
        {"single samples over full scale", clicks, Tone(200, 0.2, n)},
    };
    for (const auto& c : cases) {
        MasterLimiter limiter;
        limiter.Configure(On());
        const auto out = Limit(limiter, c.left, c.right);
        const auto m = mixcheck::LoudnessMeter::Measure(out, 2);
        EXPECT_LE(m.truePeakDb, -1.0) << c.what;
        EXPECT_EQ(m.clippedFrames, 0) << c.what;
        EXPECT_LT(limiter.TakeLowestGain(), 1.0f) << c.what << ": it had something to do";
    }
}

TEST(MasterLimiter, TheGainGlidesDownBeforeAPeakAndComesBackAfter) {
    // A quiet tone with one loud stretch: the tone before and after is the gain at work, seen
    // through a tone whose own level is known.
    const size_t n = 96000;
    auto left = Tone(100, 0.25, n);
    for (size_t i = 10000; i < 10480; ++i) left[i] += static_cast<float>(1.5 * std::sin(2 * kPi * 3000 * i / 48000.0));
    MasterLimiter limiter;
    limiter.Configure(On());
    const auto out = Limit(limiter, left, left);
    const size_t delay = static_cast<size_t>(limiter.Latency());
    // No frame's gain differs from the next one's by more than a small step: no click.
    double worstJump = 0;
    for (size_t i = delay + 1; i < n; ++i) {
        const double in0 = left[i - 1 - delay], in1 = left[i - delay];
        if (std::fabs(in0) < 0.05 || std::fabs(in1) < 0.05) continue;
        worstJump = std::max(worstJump, std::fabs(out[2 * i] / in1 - out[2 * (i - 1)] / in0));
    }
    EXPECT_LT(worstJump, 0.02);
    // A second after the loud stretch (eight release times) the tone is back at its own level.
    for (size_t i = 58000; i < n; ++i) ASSERT_NEAR(out[2 * i], left[i - delay], 1e-3) << i;
}

} // namespace
