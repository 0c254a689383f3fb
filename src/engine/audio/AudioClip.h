#pragma once
// A sound as the mixer plays it. Short clips are decoded whole at load, converted to the mix rate
// and kept as planar float channels; long ones (music, ambience) keep only their file and are
// streamed from disk while they play, so starting a track never stalls a frame. Clips are shared
// and never change after loading.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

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

    const std::string& Name() const { return name_; }
    // Seconds, exact to the sample of the source: its frames divided by its rate.
    double Length() const { return static_cast<double>(sourceFrames_) / sourceRate_; }
    // Frames at the mix rate, and channels (1 or 2; files with more keep their first two).
    int64_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int SourceRate() const { return sourceRate_; }
    int64_t SourceFrames() const { return sourceFrames_; }
    bool IsStreamed() const { return streamed_; }
    const std::filesystem::path& Path() const { return path_; }
    // Planar samples at the mix rate for a decoded clip; null for a streamed one.
    const float* ChannelData(int channel) const {
        return streamed_ ? nullptr : samples_[static_cast<size_t>(channel)].data();
    }

    // Public for make_shared; use Load or FromSamples.
    struct Token {};
    explicit AudioClip(Token) {}

private:
    static std::shared_ptr<const AudioClip> Decoded(std::string name, std::filesystem::path path,
                                                    std::vector<float> interleaved, int channels, int rate,
                                                    int64_t frames);

    std::string name_;
    std::filesystem::path path_;
    int channels_ = 1;
    int sourceRate_ = 48000;
    int64_t sourceFrames_ = 0;
    int64_t frames_ = 0;
    bool streamed_ = false;
    std::vector<float> samples_[2];
};

} // namespace engine
