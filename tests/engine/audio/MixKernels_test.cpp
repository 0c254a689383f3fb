// The mixer's inner loops at both widths: each against the sum written out plainly, and the
// eight-wide one against the four-wide one bit for bit (a recording must not depend on the
// processor it was made on). Lengths that are no whole number of vectors, gains that stay or
// glide, pans, mono and stereo voices, float and 16-bit samples; then a whole mixer at each width
// on the same commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/MixKernels.h"
#include "engine/audio/Mixer.h"

using namespace engine;
namespace mk = engine::mixkernels;

namespace {

constexpr int kLengths[] = {1, 3, 4, 5, 7, 8, 11, 12, 13, 64, 255, 509, 512};

std::vector<float> Noise(size_t n, uint32_t seed, float amplitude = 1.0f) {
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

std::vector<int16_t> Noise16(size_t n, uint32_t seed) {
    std::vector<int16_t> v(n);
    for (int16_t& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) - 32768);
    }
    // The extremes, where a widening could overflow.
    if (n > 2) {
        v[0] = -32768;
        v[1] = 32767;
    }
    return v;
}

double AsDouble(float x) { return x; }
double AsDouble(int16_t x) { return x / 32768.0; }

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Where the two widths first differ, for the failure's message.
std::string FirstDifference(const std::vector<float>& four, const std::vector<float>& eight) {
    for (size_t i = 0; i < four.size(); ++i) {
        if (std::memcmp(&four[i], &eight[i], sizeof(float)) != 0) {
            return "frame " + std::to_string(i) + ": four-wide " + std::to_string(four[i]) + ", eight-wide " + std::to_string(eight[i]);
        }
    }
    return "same";
}

// Runs `kernel(width, out)` at both widths from the same start: checks the plain sum `want`
// within a float's precision, and the two widths against each other to the bit.
template <class Kernel>
void BothWidths(const std::string& what, const std::vector<float>& start, const std::vector<double>& want, double tolerance, Kernel kernel) {
    std::vector<float> four = start;
    kernel(KernelWidth::Four, four);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_NEAR(four[i], want[i], tolerance) << what << " frame " << i;
    }
    if (mk::Widest() != KernelWidth::Eight) return;   // this processor has only the four-wide ones
    std::vector<float> eight = start;
    kernel(KernelWidth::Eight, eight);
    ASSERT_TRUE(SameBits(four, eight)) << what << ": " << FirstDifference(four, eight);
}

struct Block {
    const void* src[2];
    float gain[2], step[2];
};

template <class S>
struct Voices {
    std::vector<std::vector<S>> channels;   // two a voice
    std::vector<Block> blocks;
};

template <class S>
Voices<S> MakeVoices(int count, int n, bool glide) {
    Voices<S> voices;
    for (int k = 0; k < 2 * count; ++k) {
        if constexpr (std::is_same_v<S, float>) voices.channels.push_back(Noise(static_cast<size_t>(n), 20u + static_cast<uint32_t>(k), 0.5f));
        else voices.channels.push_back(Noise16(static_cast<size_t>(n), 20u + static_cast<uint32_t>(k)));
    }
    for (int k = 0; k < count; ++k) {
        // Pans from hard left to hard right, and gains gliding up, down or not at all.
        const float pan = static_cast<float>(k) / 3.0f;
        const float l = 0.9f * (1.0f - pan) + 0.013f, r = 0.7f * pan + 0.021f;
        const float dl = glide ? (0.3f - l) / static_cast<float>(n) : 0.0f;
        const float dr = glide ? (0.05f * static_cast<float>(k) - r) / static_cast<float>(n) : 0.0f;
        voices.blocks.push_back(Block{{voices.channels[2 * k].data(), voices.channels[2 * k + 1].data()}, {l, r}, {dl, dr}});
    }
    return voices;
}

template <int K, class S, int C, bool Glide>
void CheckBlocks(int n) {
    const Voices<S> voices = MakeVoices<S>(K, n, Glide);
    const std::vector<float> left = Noise(static_cast<size_t>(n), 1, 0.25f), right = Noise(static_cast<size_t>(n), 2, 0.25f);
    std::vector<float> start = left;
    start.insert(start.end(), right.begin(), right.end());
    std::vector<double> want(start.begin(), start.end());
    for (int k = 0; k < K; ++k) {
        const Block& b = voices.blocks[static_cast<size_t>(k)];
        for (int side = 0; side < 2; ++side) {
            const auto& samples = voices.channels[static_cast<size_t>(2 * k + (C == 1 ? 0 : side))];
            for (int i = 0; i < n; ++i) {
                want[static_cast<size_t>(side * n + i)] += AsDouble(samples[static_cast<size_t>(i)]) * (b.gain[side] + double(b.step[side]) * i);
            }
        }
    }
    const std::string what = std::to_string(K) + " voices of " + std::to_string(C) + " channels, " +
                             (std::is_same_v<S, float> ? "floats" : "16-bit") + (Glide ? ", gliding" : ", steady") +
                             ", " + std::to_string(n) + " frames";
    BothWidths(what, start, want, 1e-5, [&](KernelWidth w, std::vector<float>& out) {
        mk::AddBlocks<K, S, C, Glide>(w, out.data(), out.data() + n, voices.blocks.data(), n);
    });
}

template <int K, class S, int C>
void CheckBlocksBothGlides(int n) {
    CheckBlocks<K, S, C, false>(n);
    CheckBlocks<K, S, C, true>(n);
}

template <class S>
void CheckBlocksAllShapes(int n) {
    CheckBlocksBothGlides<1, S, 1>(n);
    CheckBlocksBothGlides<4, S, 1>(n);
    CheckBlocksBothGlides<2, S, 2>(n);
    CheckBlocksBothGlides<3, S, 2>(n);
    CheckBlocksBothGlides<4, S, 2>(n);
}

} // namespace

TEST(MixKernels, BatchesOfVoicesGoIntoTheBusAtTheirGainsAndBothWidthsAgree) {
    for (const int n : kLengths) {
        CheckBlocksAllShapes<float>(n);
        CheckBlocksAllShapes<int16_t>(n);
    }
}

TEST(MixKernels, OneChannelKernelsAgreeWithThePlainSumsAtBothWidths) {
    struct Gains {
        float g0, dg;
    };
    for (const int n : kLengths) {
        const std::vector<float> start = Noise(static_cast<size_t>(n), 5, 0.5f);
        const std::vector<float> src = Noise(static_cast<size_t>(n), 6, 0.5f);
        const std::vector<int16_t> src16 = Noise16(static_cast<size_t>(n), 7);
        for (const Gains g : {Gains{0.8f, 0.0f}, Gains{0.0f, 1.0f / 512}, Gains{1.3f, -0.0021f}, Gains{1e-3f, 3e-7f}}) {
            const std::string what = std::to_string(n) + " frames, gain " + std::to_string(g.g0) + " + " + std::to_string(g.dg) + "/frame";
            std::vector<double> added(start.begin(), start.end()), added16 = added, scaled = added, sum = added;
            for (int i = 0; i < n; ++i) {
                const size_t f = static_cast<size_t>(i);
                const double gain = g.g0 + double(g.dg) * i;
                added[f] += src[f] * gain;
                added16[f] += AsDouble(src16[f]) * gain;
                scaled[f] *= gain;
                sum[f] += src[f];
            }
            BothWidths("add scaled floats, " + what, start, added, 1e-5,
                       [&](KernelWidth w, std::vector<float>& out) { mk::AddScaled(w, out.data(), src.data(), n, g.g0, g.dg); });
            BothWidths("add scaled 16-bit, " + what, start, added16, 1e-5,
                       [&](KernelWidth w, std::vector<float>& out) { mk::AddScaled(w, out.data(), src16.data(), n, g.g0, g.dg); });
            BothWidths("scale, " + what, start, scaled, 1e-5,
                       [&](KernelWidth w, std::vector<float>& out) { mk::Scale(w, out.data(), n, g.g0, g.dg); });
            BothWidths("add, " + what, start, sum, 1e-6,
                       [&](KernelWidth w, std::vector<float>& out) { mk::Add(w, out.data(), src.data(), n); });
        }
        std::vector<double> widened(static_cast<size_t>(n));
        for (size_t f = 0; f < widened.size(); ++f) widened[f] = AsDouble(src16[f]);
        BothWidths("widen, " + std::to_string(n) + " frames", std::vector<float>(static_cast<size_t>(n)), widened, 0,
                   [&](KernelWidth w, std::vector<float>& out) { mk::Widen(w, out.data(), src16.data(), n); });
    }
}

TEST(MixKernels, TheOutputIsHeldToFullScaleAndInterleavedAtBothWidths) {
    for (const int n : kLengths) {
        // Well past full scale both ways, and the edges themselves.
        std::vector<float> left = Noise(static_cast<size_t>(n), 8, 2.0f), right = Noise(static_cast<size_t>(n), 9, 2.0f);
        left[0] = 1.0f;
        right[0] = -1.0f;
        std::vector<double> want(2 * static_cast<size_t>(n));
        for (size_t f = 0; f < left.size(); ++f) {
            want[2 * f] = std::clamp(left[f], -1.0f, 1.0f);
            want[2 * f + 1] = std::clamp(right[f], -1.0f, 1.0f);
        }
        BothWidths("clamp and interleave, " + std::to_string(n) + " frames", std::vector<float>(want.size()), want, 0,
                   [&](KernelWidth w, std::vector<float>& out) { mk::ClampInterleave(w, out.data(), left.data(), right.data(), n); });
    }
}

// A bus's two-stage low-pass, both channels at once, gives each channel's bits of the four-wide
// filter run on it alone, at every length and from any state, for an open and a dark cutoff.
TEST(MixKernels, TheBusLowPassGivesTheSameBitsForBothChannelsAtBothWidths) {
    for (const int n : kLengths) {
        for (const float a : {0.9f, 0.05f}) {
            SCOPED_TRACE(std::to_string(n) + " frames, coefficient " + std::to_string(a));
            const std::vector<float> left = Noise(static_cast<size_t>(n), 41, 0.7f), right = Noise(static_cast<size_t>(n), 42, 0.7f);
            std::vector<float> wantL = left, wantR = right;
            float l1 = 0.25f, l2 = -0.125f, r1 = -0.5f, r2 = 0.0625f;
            mk::LowPass2(wantL.data(), n, a, l1, l2);
            mk::LowPass2(wantR.data(), n, a, r1, r2);
            for (const KernelWidth w : {KernelWidth::Four, mk::Widest()}) {
                std::vector<float> gotL = left, gotR = right;
                float y[2][2] = {{0.25f, -0.125f}, {-0.5f, 0.0625f}};
                mk::LowPass2Stereo(w, gotL.data(), gotR.data(), n, a, y);
                EXPECT_EQ(gotL, wantL);
                EXPECT_EQ(gotR, wantR);
                EXPECT_EQ(y[0][0], l1);
                EXPECT_EQ(y[0][1], l2);
                EXPECT_EQ(y[1][0], r1);
                EXPECT_EQ(y[1][1], r2);
            }
        }
    }
}

// The whole mix at each width, on voices of every kind the kernels have a path for: mono and
// stereo, floats and 16-bit, steady and moving, a loop wrapping inside a buffer, a clip ending in
// one, through groups with gains and low-passes, in buffers of odd lengths.
TEST(MixKernels, AMixerAtEachWidthRendersTheSameBits) {
    if (mk::Widest() != KernelWidth::Eight) GTEST_SKIP() << "this processor has only the four-wide kernels";
    constexpr int kClipFrames = 5003;
    const std::vector<float> floats = Noise(kClipFrames, 31, 0.3f), floats2 = Noise(kClipFrames, 32, 0.3f);
    const std::vector<int16_t> pcm = Noise16(kClipFrames, 33), pcm2 = Noise16(kClipFrames, 34);
    Mixer four(KernelWidth::Four), eight(KernelWidth::Eight);
    for (Mixer* m : {&four, &eight}) {
        MixerCommand g;
        g.type = MixerCommandType::SetGroup;
        g.group = MixerGroup::World;
        g.groupGain = 0.6f;
        g.cutoffHz = 1500;
        m->Send(g);
        for (int v = 0; v < 23; ++v) {
            MixerCommand c;
            c.type = MixerCommandType::Start;
            c.slot = VoiceSlot{static_cast<uint32_t>(v)};
            c.group = v % 3 == 0 ? MixerGroup::Effects : MixerGroup::World;
            c.loop = v % 5 != 4;   // most loop; the rest end inside a buffer
            c.channels = v % 2 == 0 ? 1 : 2;
            c.frames = kClipFrames - 17 * v;
            if (v % 4 < 2) {
                c.pcm16[0] = pcm.data();
                c.pcm16[1] = pcm2.data();
            } else {
                c.data[0] = floats.data();
                c.data[1] = floats2.data();
            }
            c.gainLeft = 0.05f * static_cast<float>(v % 7);
            c.gainRight = 0.05f * static_cast<float>(6 - v % 7);
            m->Claim(c.slot);
            m->Send(c);
        }
    }
    int tick = 0;
    for (const int frames : {512, 301, 7, 1024, 513, 2, 750, 999}) {
        for (Mixer* m : {&four, &eight}) {
            MixerCommand c;
            c.type = MixerCommandType::SetGains;
            c.slot = VoiceSlot{static_cast<uint32_t>(tick % 23)};
            c.gainLeft = 0.4f;
            c.gainRight = 0.01f * static_cast<float>(tick);
            m->Send(c);
        }
        ++tick;
        std::vector<float> a(2 * static_cast<size_t>(frames)), b(a.size());
        four.Render(a.data(), frames);
        eight.Render(b.data(), frames);
        ASSERT_TRUE(SameBits(a, b)) << "buffer " << tick << " of " << frames << " frames: " << FirstDifference(a, b);
        double energy = 0;
        for (float x : a) energy += double(x) * x;
        EXPECT_GT(energy, 0) << "buffer " << tick << " is silent: the voices are not playing";
    }
}
