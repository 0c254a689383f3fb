// Taking a clip's offset out: the mean goes, the ends and the sound stay.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioBuffer.h"

TEST(AudioBuffer, RemovingTheMeanLeavesTheEndsAndTheSoundInPlace) {
    // A decaying tone riding on an offset, as a lopsided envelope or a rectifying layer makes;
    // the right channel carries a different offset from the left.
    bake::AudioBuffer clip(2, 24000);
    for (std::size_t f = 0; f < clip.frames(); ++f) {
        const float tone = 0.5f * std::sin(0.06f * float(f)) * std::exp(-float(f) / 6000.0f);
        clip.at(f, 0) = tone - 0.02f;
        clip.at(f, 1) = tone + 0.01f;
    }
    const bake::AudioBuffer before = clip;
    ASSERT_GT(before.largestMean(), 0.009);
    clip.removeMean();
    EXPECT_LT(clip.largestMean(), 1e-6);
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(clip.at(0, c), before.at(0, c)) << "a clip starts where it did";
        EXPECT_FLOAT_EQ(clip.at(clip.frames() - 1, c), before.at(clip.frames() - 1, c)) << "and ends there";
        // Sample to sample the correction moves by less than a 16-bit step: nothing audible.
        double largestChange = 0;
        for (std::size_t f = 1; f < clip.frames(); ++f) {
            const double d = (clip.at(f, c) - before.at(f, c)) - (clip.at(f - 1, c) - before.at(f - 1, c));
            largestChange = std::max(largestChange, std::fabs(d));
        }
        EXPECT_LT(largestChange, 1.0 / 32768);
    }
}
