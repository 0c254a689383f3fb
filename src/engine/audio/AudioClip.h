#pragma once
// A sound as the mixer plays it. Short clips are decoded whole at load, converted to the mix rate
// and kept as planar channels; long ones (music, ambience) keep only their file and are
// streamed from disk while they play, so starting a track never stalls a frame. Clips are shared
// and never change after loading.
//
// A decoded clip whose every sample lies on the 16-bit grid (a 16-bit file at the mix rate, as
// every baked clip is) keeps them as 16-bit integers, sample s standing for s / 32768: exactly the
// float a decode to float gives, in half the memory, and half the bytes the mixer reads for each
// voice. Any other clip (resampled, a float or Vorbis file, generated) keeps floats.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioStream;

class AudioClip {
public:
    struct LoadOptions {
        // Clips longer than this many seconds are streamed instead of decoded whole.
        double streamAboveSeconds = 10.0;
    };

    // Loads a WAV, OGG Vorbis or FLAC file. The clip is named after the file, without extension.
    // A missing, empty, truncated or non-audio file gives null and one warning naming the file.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path, const LoadOptions& options);
    // Every .wav, .ogg and .flac file of the folder (not its subfolders), sorted by name. Bad files
    // are skipped with their warning; a missing folder gives an empty list and one warning.
    static std::vector<std::shared_ptr<const AudioClip>> LoadFolder(const std::filesystem::path& folder);
    // A clip made from samples in memory (generated sounds, tests): interleaved mono or stereo at
    // any rate, converted like a loaded file.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int sampleRate);

    // A clip whose sound is made while it plays (speech as it is synthesized): a streamed clip of
    // the feed's channels at the mix rate, played from the feed. Its length is unknown: Frames and
    // Length are kLiveFrames' worth, and its voice ends when the feed does. Played once.
    static std::shared_ptr<const AudioClip> Live(std::string name, std::shared_ptr<AudioStream> feed);
    static constexpr int64_t kLiveFrames = int64_t{1} << 40;

    const std::string& Name() const { return name_; }
    // Seconds, exact to the sample of the source: its frames divided by its rate.
    double Length() const { return static_cast<double>(sourceFrames_) / sourceRate_; }
    // Frames at the mix rate, and channels (1 or 2; files with more keep their first two).
    int64_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int SourceRate() const { return sourceRate_; }
    int64_t SourceFrames() const { return sourceFrames_; }
    bool IsStreamed() const { return streamed_; }
    // A live clip's feed; null for every other clip.
    const std::shared_ptr<AudioStream>& LiveFeed() const { return live_; }
    const std::filesystem::path& Path() const { return path_; }
    enum class SampleFormat : uint8_t { Float, Pcm16 };
    // How a decoded clip holds its samples (a streamed one: Float, though it holds none).
    SampleFormat Format() const { return format_; }
    // What a 16-bit sample is multiplied by to give its value.
    static constexpr float kPcm16Scale = 1.0f / 32768.0f;
    // Planar samples at the mix rate of a clip held as floats; null for a streamed clip or one held
    // as 16-bit samples (read those with Pcm16Data, or as floats with ChannelSamples).
    const float* ChannelData(int channel) const {
        return streamed_ || format_ != SampleFormat::Float ? nullptr : samples_[static_cast<size_t>(channel)].data();
    }
    // Planar 16-bit samples of a clip held so; null otherwise.
    const int16_t* Pcm16Data(int channel) const {
        return format_ != SampleFormat::Pcm16 ? nullptr : pcm16_[static_cast<size_t>(channel)].data();
    }
    // One channel's samples as floats, however the clip holds them; empty for a streamed clip.
    std::vector<float> ChannelSamples(int channel) const;

    // Public for make_shared; use Load or FromSamples.
    struct Token {};
    explicit AudioClip(Token) {}

private:
    static std::shared_ptr<const AudioClip> Decoded(std::string name, std::filesystem::path path,
                                                    std::vector<float> interleaved, int channels, int rate,
                                                    int64_t frames);
    static std::shared_ptr<const AudioClip> DecodedPcm16(std::string name, std::filesystem::path path,
                                                         const std::vector<int16_t>& interleaved, int fileChannels,
                                                         int channels, int64_t frames);

    std::string name_;
    std::filesystem::path path_;
    int channels_ = 1;
    int sourceRate_ = 48000;
    int64_t sourceFrames_ = 0;
    int64_t frames_ = 0;
    bool streamed_ = false;
    std::shared_ptr<AudioStream> live_;
    SampleFormat format_ = SampleFormat::Float;
    std::vector<float> samples_[2];
    std::vector<int16_t> pcm16_[2];
};

} // namespace engine
