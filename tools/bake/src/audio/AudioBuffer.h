#pragma once
#include <cstddef>
#include <vector>

namespace bake {

// Every clip the baker writes runs at this rate, so the game's mixer never has to convert.
inline constexpr int kSampleRate = 48000;

// Interleaved float samples in the range -1..1 (values beyond are clipped by the writers).
class AudioBuffer {
public:
    AudioBuffer() = default;
    AudioBuffer(int channels, std::size_t frames, int sampleRate = kSampleRate);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return channels_ == 0 ? 0 : samples_.size() / channels_; }
    double seconds() const { return sampleRate_ == 0 ? 0.0 : double(frames()) / sampleRate_; }

    float& at(std::size_t frame, int channel) { return samples_[frame * channels_ + channel]; }
    float at(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    void resizeFrames(std::size_t frames) { samples_.resize(frames * channels_, 0.0f); }
    void scale(float gain);
    float peak() const;

    // Adds a mono signal at `offset` frames with one gain per channel (the pan law is the caller's).
    void mixMono(const std::vector<float>& mono, std::size_t offset, float gainLeft, float gainRight);
    // Adds another buffer with the same channel count at `offset`, growing this one when needed.
    void mix(const AudioBuffer& other, std::size_t offset, float gain = 1.0f);

    // Takes each channel's mean out, so the clip carries no offset into the mix. The correction is
    // shaped like a Hann window (zero at both ends), so a clip still starts and ends where it did
    // and a loop's seam stays joined; it is far too slow to be heard.
    void removeMean() { removeOffsets(channelMeans()); }
    // The same for given offsets, one per channel (what an encoder added, measured on its output).
    void removeOffsets(const std::vector<double>& offsets);
    std::vector<double> channelMeans() const;
    // The largest mean of any channel, as a fraction of full scale (its absolute value).
    double largestMean() const;

    // Removes trailing frames quieter than `threshold` on every channel (keeps at least one frame).
    void trimTrailingSilence(float threshold);

private:
    int channels_ = 0;
    int sampleRate_ = kSampleRate;
    std::vector<float> samples_;
};

}  // namespace bake
