#pragma once
// A look-ahead peak limiter for the master output, run on the audio thread: it never allocates,
// locks or waits (every buffer is a member of fixed size).
//
// Each frame's peak is taken between the samples as well as at them (the signal between two
// samples can swing past both; a device's converter plays it so): three points are interpolated
// between each pair of samples by a short windowed-sinc filter, four times the sample rate. The
// gain a frame needs to stay under the ceiling is held at its lowest over the look-ahead window,
// then smoothed by a moving average over the same window, so the gain comes down in a smooth
// ramp that has reached its lowest by the time the peak goes out, and never jumps; it comes back
// up over the release time. The price is a delay of the look-ahead (a few milliseconds) and the
// interpolator's half width. The two channels share one gain, so the stereo image stays put.
#include <cstdint>

#include "engine/audio/LimiterSettings.h"

namespace engine {

class MasterLimiter {
public:
    static constexpr int kMaxLookahead = 480;   // 10 ms at 48 kHz
    static constexpr int kInterpolatorHalf = 8; // frames each side of a pair the interpolator reads

    MasterLimiter();
    // Takes new settings; a change of look-ahead starts the delay line afresh (silent).
    void Configure(const LimiterSettings& settings);
    bool On() const { return settings_.on; }
    // Frames a sound comes out later than it went in (0 while off).
    int Latency() const { return settings_.on ? lookahead_ + kInterpolatorHalf - 1 : 0; }
    // Limits the block in place (while on).
    void Process(float* left, float* right, int n);
    // The lowest gain applied since the last call (1: nothing was touched), for measurements.
    float TakeLowestGain();

private:
    static constexpr int kOversample = 4;
    static constexpr int kTaps = 2 * kInterpolatorHalf;
    static constexpr int kRing = 1024;   // a power of two above the look-ahead and the filter
    static_assert(kRing >= kMaxLookahead + kTaps + 1, "the delay line holds the look-ahead and the filter");

    void Reset(int lookahead);
    float PeakBetween(int ch, uint32_t first) const;   // frames first and first + 1 of the ring

    LimiterSettings settings_;
    int lookahead_ = 144;
    float ceiling_ = 1;
    float release_ = 0;   // per frame: how much of the way back to 1 the gain goes
    float taps_[kOversample][kTaps];
    // Input frames, for the interpolator and the delay.
    float in_[2][kRing];
    uint32_t written_ = 0;   // frames in so far
    float lastBetween_ = 0;  // the peak between the last two frames the interpolator saw
    // The held minimum: a queue of (frame, gain) whose gains rise from front to back.
    uint32_t minFrame_[kRing];
    float minGain_[kRing];
    uint32_t minHead_ = 0, minTail_ = 0;
    float envelope_ = 1;
    // The moving average of the envelope over the look-ahead.
    float average_[kRing];
    double averageSum_ = 0;
    int averagePos_ = 0;
    int belowOne_ = 0;   // entries of the average under 1 (none: the sum is exactly the look-ahead)
    float lowest_ = 1;
};

} // namespace engine
