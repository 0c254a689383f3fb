// The loudness measure every category is normalised by. Reference points of the measure:
// a full-scale 997 Hz sine in one channel reads -3.01 LUFS; silence between sounds is gated out;
// normalising reaches the target and never lets a peak through the ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio/Loudness.h"

namespace {

bake::AudioBuffer sine(double frequency, double amplitude, double seconds, int channels = 1) {
    bake::AudioBuffer b(channels, std::size_t(seconds * bake::kSampleRate));
    for (std::size_t i = 0; i < b.frames(); ++i)
        for (int c = 0; c < channels; ++c)
            b.at(i, c) = float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / bake::kSampleRate));
    return b;
}

}  // namespace

TEST(Loudness, FullScaleSineReadsMinusThreeLufs) {
    EXPECT_NEAR(bake::Loudness::integrated(sine(997.0, 1.0, 3.0)), -3.01, 0.05);
    EXPECT_NEAR(bake::Loudness::integrated(sine(997.0, 0.1, 3.0)), -23.01, 0.05);
    // Two channels carry twice the power.
    EXPECT_NEAR(bake::Loudness::integrated(sine(997.0, 1.0, 3.0, 2)), 0.0, 0.05);
}

TEST(Loudness, SilenceBetweenSoundsIsGatedOut) {
    bake::AudioBuffer gappy = sine(997.0, 0.1, 2.0);
    gappy.resizeFrames(gappy.frames() * 3);  // four seconds of silence after the tone
    // A plain average would read 4.8 dB lower; only the blocks straddling the tone's end (they
    // pass the relative gate) pull it down a little.
    EXPECT_NEAR(bake::Loudness::integrated(gappy), -23.01, 0.5);
    EXPECT_LE(bake::Loudness::integrated(bake::AudioBuffer(1, 48000)), -100.0);
}

TEST(Loudness, AClipShorterThanOneBlockStillHasALoudness) {
    EXPECT_NEAR(bake::Loudness::integrated(sine(997.0, 0.1, 0.1)), -23.01, 0.3);
}

TEST(Loudness, NormaliseReachesTheTargetUnderTheCeiling) {
    for (double amplitude : {0.001, 0.05, 0.9}) {
        bake::AudioBuffer b = sine(440.0, amplitude, 2.0);
        bake::Loudness::normalise(b, -18.0);
        EXPECT_NEAR(bake::Loudness::integrated(b), -18.0, 0.1) << amplitude;
        EXPECT_LE(b.peak(), 0.97f);
    }
    // Loud enough to need its peaks rounded off: the level still lands on the target.
    bake::AudioBuffer spiky = sine(440.0, 0.02, 2.0);
    for (std::size_t i = 0; i < spiky.frames(); i += 4800) spiky.at(i, 0) = 1.0f;
    bake::Loudness::normalise(spiky, -12.0);
    EXPECT_NEAR(bake::Loudness::integrated(spiky), -12.0, 0.1);
    EXPECT_LE(spiky.peak(), 0.97f);
}
