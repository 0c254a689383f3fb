#pragma once
// What a listener's meter says about a stereo mix: its integrated loudness (the K-weighted,
// gated mean of 400 ms blocks, in LUFS), its true peak (the largest magnitude of the signal
// between its samples as well as at them, found by 4x oversampling, in dBTP) and its clipped
// frames (frames with a sample at or beyond full scale, which a device plays flattened).
#include <cstddef>
#include <vector>

namespace mixcheck {

inline constexpr int kMeterRate = 48000;

struct MixMeasure {
    double integratedLufs = -120;
    double truePeakDb = -120;
    double samplePeakDb = -120;
    long clippedFrames = 0;
    long clippedRuns = 0;      // stretches of clipped frames in a row
    long longestClipRun = 0;   // frames
};

class LoudnessMeter {
public:
    // interleaved: frames of `channels` samples at 48 kHz.
    static MixMeasure Measure(const std::vector<float>& interleaved, int channels);
    // The integrated loudness alone.
    static double Integrated(const std::vector<float>& interleaved, int channels);
    // The largest magnitude of the signal, between samples too, as a linear value.
    static double TruePeak(const std::vector<float>& interleaved, int channels);
    // The K-weighted mean power of a stretch, in LUFS (no gate): for comparing parts of a mix.
    static double StretchLufs(const std::vector<float>& interleaved, int channels, size_t fromFrame, size_t toFrame);

    static double ToDb(double linear);
};

} // namespace mixcheck
