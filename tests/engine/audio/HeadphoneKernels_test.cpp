// The headphone renderer's two inner loops, on the processor's widest vectors and on four-frame
// ones, against the sums written out plainly: lengths that are not whole vectors, gains that glide
// or stay, one source or a full batch. The wide and narrow forms round differently, so they are
// compared within a float's precision, not bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/EarFilter.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/RowKernels.h"

using namespace engine;

namespace {

std::vector<float> Noise(size_t n, uint32_t seed) {
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return v;
}

} // namespace

TEST(HeadphoneKernels, RowsGetEachSourceAtItsGlidingGain) {
    struct Case {
        int count, n;
        bool gliding;
    };
    for (const Case c : {Case{1, 7, false}, Case{3, 64, true}, Case{8, 259, true}, Case{5, 256, false}}) {
        std::vector<std::vector<float>> sources;
        std::vector<const float*> src;
        std::vector<float> g0, dg;
        for (int k = 0; k < c.count; ++k) {
            sources.push_back(Noise(static_cast<size_t>(c.n), 7u + static_cast<uint32_t>(k)));
            g0.push_back(0.1f * static_cast<float>(k + 1));
            dg.push_back(c.gliding ? 0.001f * static_cast<float>(k - 2) : 0.0f);
        }
        for (const auto& s : sources) src.push_back(s.data());
        const std::vector<float> start = Noise(static_cast<size_t>(c.n), 99);
        std::vector<double> want(start.begin(), start.end());
        for (int k = 0; k < c.count; ++k) {
            for (int i = 0; i < c.n; ++i) want[static_cast<size_t>(i)] += double(src[static_cast<size_t>(k)][i]) * (g0[static_cast<size_t>(k)] + double(dg[static_cast<size_t>(k)]) * i);
        }
        for (const bool wide : {true, false}) {
            std::vector<float> row = start;
            if (wide) RowKernels::Add(row.data(), src.data(), g0.data(), dg.data(), c.count, c.n);
            else RowKernels::AddNarrow(row.data(), src.data(), g0.data(), dg.data(), c.count, c.n);
            for (int i = 0; i < c.n; ++i) {
                ASSERT_NEAR(row[static_cast<size_t>(i)], want[static_cast<size_t>(i)], 1e-5) << "count " << c.count << " n " << c.n << " wide " << wide << " frame " << i;
            }
        }
    }
}

TEST(HeadphoneKernels, TheEarFilterIsTheConvolutionReachingBackIntoTheHistory) {
    constexpr int kTaps = HrtfSet::kFilterTaps;
    const std::vector<float> taps = Noise(kTaps, 3);
    for (const int n : {64, 100, 256}) {
        const int room = (n + EarFilter::kRun - 1) / EarFilter::kRun * EarFilter::kRun;
        const std::vector<float> x = Noise(static_cast<size_t>(kTaps + room), 5);
        const float* now = x.data() + kTaps;   // the frames before it are the history
        const std::vector<float> start = Noise(static_cast<size_t>(room), 11);
        for (const bool wide : {true, false}) {
            std::vector<float> out = start;
            if (wide) EarFilter::Add(now, taps.data(), out.data(), n);
            else EarFilter::AddNarrow(now, taps.data(), out.data(), n);
            for (int i = 0; i < n; ++i) {
                double want = start[static_cast<size_t>(i)];
                for (int t = 0; t < kTaps; ++t) want += double(taps[static_cast<size_t>(t)]) * now[i - t];
                ASSERT_NEAR(out[static_cast<size_t>(i)], want, 1e-4) << "n " << n << " wide " << wide << " frame " << i;
            }
        }
    }
}

TEST(HeadphoneKernels, EachRowOfTheLowPassKeepsItsOwnStateAndFrames) {
    // Rows of their own noise and state, a length that ends inside a vector; each row must come
    // out as its own two stages alone would make it (a mix-up of the turned block would not).
    constexpr int kRows = RowKernels::kLowPassRows;
    constexpr float kA = 0.3f;
    for (const int n : {5, 259}) {
        std::vector<std::vector<float>> start;
        float state0[kRows][2];
        for (int r = 0; r < kRows; ++r) {
            start.push_back(Noise(static_cast<size_t>(n), 20u + static_cast<uint32_t>(r)));
            state0[r][0] = 0.1f * static_cast<float>(r);
            state0[r][1] = -0.05f * static_cast<float>(r);
        }
        for (const bool wide : {true, false}) {
            auto rows = start;
            float* ptr[kRows];
            float state[kRows][2];
            for (int r = 0; r < kRows; ++r) {
                ptr[r] = rows[static_cast<size_t>(r)].data();
                state[r][0] = state0[r][0];
                state[r][1] = state0[r][1];
            }
            if (wide) RowKernels::LowPass(ptr, state, kA, n);
            else RowKernels::LowPassNarrow(ptr, state, kA, n);
            for (int r = 0; r < kRows; ++r) {
                double y1 = state0[r][0], y2 = state0[r][1];
                for (int i = 0; i < n; ++i) {
                    y1 += kA * (start[static_cast<size_t>(r)][static_cast<size_t>(i)] - y1);
                    y2 += kA * (y1 - y2);
                    ASSERT_NEAR(rows[static_cast<size_t>(r)][static_cast<size_t>(i)], y2, 1e-5) << "row " << r << " frame " << i << " wide " << wide;
                }
                EXPECT_NEAR(state[r][0], y1, 1e-5) << "row " << r;
                EXPECT_NEAR(state[r][1], y2, 1e-5) << "row " << r;
            }
        }
    }
}
