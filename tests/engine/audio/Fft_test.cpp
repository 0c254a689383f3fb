// The headphone mode's transform, in place and from a copy, against the textbook sum, at sizes that end on either kind of
// pass (an even or an odd count of stages), with a signal that has every bin in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Fft.h"

using namespace engine;

TEST(Fft, MatchesTheDirectSumAndComesBackScaledBySize) {
    for (const int n : {16, 32, 64, 128, 512}) {
        std::vector<float> re(static_cast<size_t>(n)), im(re.size());
        uint32_t x = 99;
        for (size_t t = 0; t < re.size(); ++t) {
            x = x * 1664525u + 1013904223u;
            re[t] = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
            x = x * 1664525u + 1013904223u;
            im[t] = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
        }
        const std::vector<float> inRe = re, inIm = im;
        const Fft fft(n);
        std::vector<float> copiedRe(re.size()), copiedIm(re.size());
        fft.Forward(inRe.data(), inIm.data(), copiedRe.data(), copiedIm.data());
        fft.Forward(re.data(), im.data());
        EXPECT_EQ(copiedRe, re) << "size " << n;
        EXPECT_EQ(copiedIm, im) << "size " << n;
        double worst = 0;
        for (int k = 0; k < n; ++k) {
            double sr = 0, si = 0;
            for (int t = 0; t < n; ++t) {
                const double a = -2 * 3.14159265358979323846 * static_cast<double>((k * t) % n) / n;
                sr += inRe[static_cast<size_t>(t)] * std::cos(a) - inIm[static_cast<size_t>(t)] * std::sin(a);
                si += inRe[static_cast<size_t>(t)] * std::sin(a) + inIm[static_cast<size_t>(t)] * std::cos(a);
            }
            worst = std::max({worst, std::fabs(sr - re[static_cast<size_t>(k)]), std::fabs(si - im[static_cast<size_t>(k)])});
        }
        EXPECT_LT(worst, 1e-4 * n) << "size " << n;

        fft.Inverse(re.data(), im.data());
        for (size_t t = 0; t < re.size(); ++t) {
            ASSERT_NEAR(re[t] / n, inRe[t], 1e-5) << "size " << n << " frame " << t;
            ASSERT_NEAR(im[t] / n, inIm[t], 1e-5) << "size " << n << " frame " << t;
        }
    }
}

// A spectrum kept in bit-reversed order comes back by InverseOfReversed as Inverse brings it back
// from natural order.
TEST(Fft, AnInverseOfAReversedSpectrumIsTheInverse) {
    for (const int n : {16, 64, 2048}) {
        std::vector<float> re(static_cast<size_t>(n)), im(re.size());
        for (size_t t = 0; t < re.size(); ++t) {
            re[t] = std::sin(0.37f * static_cast<float>(t)) + (t % 7 == 0 ? 1.0f : 0.0f);
            im[t] = std::cos(1.3f * static_cast<float>(t * t % 97));
        }
        const Fft fft(n);
        std::vector<float> reversedRe(re.size()), reversedIm(re.size());
        for (int i = 0; i < n; ++i) {
            reversedRe[static_cast<size_t>(i)] = re[fft.Reversed(i)];
            reversedIm[static_cast<size_t>(i)] = im[fft.Reversed(i)];
        }
        fft.Inverse(re.data(), im.data());
        fft.InverseOfReversed(reversedRe.data(), reversedIm.data());
        EXPECT_EQ(reversedRe, re) << "size " << n;
        EXPECT_EQ(reversedIm, im) << "size " << n;
    }
}
