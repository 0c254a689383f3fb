/*
 * Converts audio between sample rates piece by piece. Push stores input and Finish marks its end;
 * both call Produce, which interpolates each output frame from four input frames fetched through
 * At, then drops input it no longer needs. Positions count from the start of the input, so the
 * result does not depend on how it was cut into pieces. Reset must come between one input and the
 * next.
 */
#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cassert>

namespace engine {

Resampler::Resampler(int channels, int sourceRate, int targetRate)
    : channels_(channels), sourceRate_(sourceRate), targetRate_(targetRate) {
    assert(channels >= 1 && channels <= 2 && "the resampler takes mono or stereo; downmix first");
    assert(sourceRate > 0 && targetRate > 0 && "sample rates must be positive");
}

int64_t Resampler::OutputFrames(int64_t sourceFrames, int sourceRate, int targetRate) {
    // Adding half the divisor rounds to nearest: 441 frames from 44100 to 48000 Hz become 480.
    return (sourceFrames * targetRate + sourceRate / 2) / sourceRate;
}

std::vector<float> Resampler::Convert(const float* interleaved, int64_t frames, int channels, int sourceRate,
                                      int targetRate) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(OutputFrames(frames, sourceRate, targetRate) * channels));
    Resampler r(channels, sourceRate, targetRate);
    r.Push(interleaved, frames, out);
    r.Finish(out);
    return out;
}

void Resampler::Reset() {
    buffer_.clear();
    base_ = pushed_ = produced_ = 0;
}

float Resampler::At(int64_t frame, int channel) const {
    if (frame < 0) return first_[channel];
    if (frame >= pushed_) frame = pushed_ - 1;   // the last frame repeats past the end
    return buffer_[static_cast<size_t>((frame - base_) * channels_ + channel)];
}

void Resampler::Push(const float* interleaved, int64_t frames, std::vector<float>& out) {
    if (frames <= 0) return;
    if (pushed_ == 0) {
        for (int c = 0; c < channels_; ++c) first_[c] = interleaved[c];
    }
    buffer_.insert(buffer_.end(), interleaved, interleaved + frames * channels_);
    pushed_ += frames;
    Produce(out, -1, false);
}

void Resampler::Finish(std::vector<float>& out) {
    if (pushed_ == 0) return;
    Produce(out, OutputFrames(pushed_, static_cast<int>(sourceRate_), static_cast<int>(targetRate_)), true);
}

void Resampler::Produce(std::vector<float>& out, int64_t limit, bool final) {
    for (;;) {
        if (limit >= 0 && produced_ >= limit) break;
        // Output frame k sits at source position k * source / target, kept exact in integers.
        const int64_t num = produced_ * sourceRate_;
        const int64_t i = num / targetRate_;
        const float t = static_cast<float>(num % targetRate_) / static_cast<float>(targetRate_);
        // From 24000 to 48000 Hz, four pushed frames yield outputs 0 to 3; output 4 sits at source
        // frame 2 and needs frame 4, so it waits for more input or for Finish.
        if (!final && i + 2 >= pushed_) break;   // the right-hand neighbours have not arrived yet
        for (int c = 0; c < channels_; ++c) {
            const float xm = At(i - 1, c), x0 = At(i, c), x1 = At(i + 1, c), x2 = At(i + 2, c);
            // The cubic passes through x0 at t = 0 and x1 at t = 1, with slopes taken from the
            // neighbours, so adjoining segments join without a kink.
            const float c1 = 0.5f * (x1 - xm);
            const float c2 = xm - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
            const float c3 = 0.5f * (x2 - xm) + 1.5f * (x0 - x1);
            out.push_back(((c3 * t + c2) * t + c1) * t + x0);
        }
        ++produced_;
    }
    // Keep only what the next output frame can still reach (one frame to its left).
    const int64_t nextLeft = (produced_ * sourceRate_) / targetRate_ - 1;
    // At least one frame stays, since At repeats the last one during Finish; when downsampling,
    // nextLeft can lie beyond everything pushed so far.
    const int64_t drop = std::clamp<int64_t>(nextLeft - base_, 0, pushed_ - base_ - 1);
    if (drop > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop * channels_));
        base_ += drop;
    }
}

} // namespace engine
