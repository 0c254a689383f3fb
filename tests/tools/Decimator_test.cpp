// Bringing an oversampled layer down to the clip's rate: the band is kept, what lies above it is
// taken out rather than folded back into the band.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/Decimator.h"

namespace {

constexpr int kFactor = 4;
constexpr double kRate = 48000.0;

// The level in dB of a tone of `hz` rendered at four times the rate, after the decimator.
double levelAfter(double hz) {
    std::vector<float> fast(std::size_t(kRate * kFactor / 2));
    for (std::size_t i = 0; i < fast.size(); ++i)
        fast[i] = float(std::sin(2.0 * std::numbers::pi * hz * double(i) / (kRate * kFactor)));
    const std::vector<float> out = bake::Decimator::decimate(fast, kFactor, kRate);
    EXPECT_EQ(out.size(), fast.size() / kFactor);
    // Away from the ends, where the kernel runs off the signal.
    double sum = 0.0;
    const std::size_t from = out.size() / 4, to = out.size() * 3 / 4;
    for (std::size_t i = from; i < to; ++i) sum += double(out[i]) * out[i];
    return 10.0 * std::log10(sum / double(to - from) / 0.5 + 1e-30);
}

}  // namespace

TEST(Decimator, KeepsTheBandAndRemovesWhatWouldFoldIntoIt) {
    struct Case {
        double hz;
        double lowestDb, highestDb;
    };
    const Case cases[] = {
        {440.0, -0.05, 0.05},
        {12000.0, -0.1, 0.1},
        {bake::Decimator::kPassEdgeHz - 500.0, -0.5, 0.1},
        {bake::Decimator::kStopEdgeHz + 500.0, -200.0, -60.0},
        {23000.0, -200.0, -60.0},
        // Would land at 12 kHz, in the band, if it were only picked every fourth sample.
        {60000.0, -200.0, -60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const double db = levelAfter(c.hz);
        EXPECT_GE(db, c.lowestDb);
        EXPECT_LE(db, c.highestDb);
    }
}
