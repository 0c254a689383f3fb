/*
 * Holds the sample arithmetic for interleaved mono or stereo clips: measuring, scaling, offset
 * removal, mixing and trimming. Sample c of frame f sits at f * channels + c, and both mixing
 * methods lengthen the buffer when the added sound runs past its end.
 */
#include "audio/AudioBuffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace bake {

AudioBuffer::AudioBuffer(int channels, std::size_t frames, int sampleRate)
    : channels_(channels), sampleRate_(sampleRate), samples_(frames * channels, 0.0f) {
    assert(channels >= 1 && channels <= 2 && "the baker writes mono or stereo clips only");
}

// Subtracts a raised-cosine window instead of a constant, so the mean drops by the offset while
// the first and last frames stay as they are. With five frames the window is 0, 0.5, 1, 0.5, 0 and
// sums to 2; an offset of 0.1 gives k = 0.25, which removes 0.5 in total, or 0.1 per frame.
void AudioBuffer::removeOffsets(const std::vector<double>& offsets) {
    const std::size_t n = frames();
    // With one frame the window divides by zero, and with two it sums to zero.
    if (n < 3) return;
    std::vector<double> window(n);
    double windowSum = 0;
    for (std::size_t f = 0; f < n; ++f) {
        window[f] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * double(f) / double(n - 1));
        windowSum += window[f];
    }
    for (int c = 0; c < channels_ && c < int(offsets.size()); ++c) {
        const double k = offsets[c] * double(n) / windowSum;
        for (std::size_t f = 0; f < n; ++f) samples_[f * channels_ + c] -= float(k * window[f]);
    }
}

std::vector<double> AudioBuffer::channelMeans() const {
    const std::size_t n = frames();
    std::vector<double> means(channels_, 0.0);
    // An empty buffer skips the loop and keeps its zero means.
    for (int c = 0; c < channels_ && n > 0; ++c) {
        double sum = 0;
        for (std::size_t f = 0; f < n; ++f) sum += samples_[f * channels_ + c];
        means[c] = sum / double(n);
    }
    return means;
}

double AudioBuffer::largestMean() const {
    double largest = 0;
    for (double m : channelMeans()) largest = std::max(largest, std::fabs(m));
    return largest;
}

void AudioBuffer::scale(float gain) {
    for (float& s : samples_) s *= gain;
}

float AudioBuffer::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

void AudioBuffer::mixMono(const std::vector<float>& mono, std::size_t offset, float gainLeft,
                          float gainRight) {
    if (frames() < offset + mono.size()) resizeFrames(offset + mono.size());
    if (channels_ == 1) {
        // Taken after the resize, which may move the samples. A mono buffer uses only the left
        // gain.
        float* out = samples_.data() + offset;
        for (std::size_t i = 0; i < mono.size(); ++i) out[i] += mono[i] * gainLeft;
        return;
    }
    float* out = samples_.data() + offset * 2;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        out[2 * i] += mono[i] * gainLeft;
        out[2 * i + 1] += mono[i] * gainRight;
    }
}

void AudioBuffer::mix(const AudioBuffer& other, std::size_t offset, float gain) {
    assert(other.channels() == channels_ && "mix needs buffers with the same channel count");
    if (frames() < offset + other.frames()) resizeFrames(offset + other.frames());
    float* out = samples_.data() + offset * channels_;
    const float* in = other.samples().data();
    for (std::size_t i = 0; i < other.samples().size(); ++i) out[i] += in[i] * gain;
}

// A frame is dropped only if no channel exceeds the threshold. One frame is kept even when the
// whole clip is quiet.
void AudioBuffer::trimTrailingSilence(float threshold) {
    std::size_t last = frames();
    while (last > 1) {
        bool quiet = true;
        for (int c = 0; c < channels_; ++c)
            if (std::fabs(at(last - 1, c)) > threshold) quiet = false;
        if (!quiet) break;
        --last;
    }
    resizeFrames(last);
}

}  // namespace bake
