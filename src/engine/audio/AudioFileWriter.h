#pragma once
// Writes float frames to a WAV, OGG Vorbis or FLAC file (libsndfile). The recorder writes the mix
// with it, and tests and tools write small clips with it. Never used by the audio callback.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

enum class AudioFileFormat { WavFloat, Wav16, OggVorbis, Flac };

class AudioFileWriter {
public:
    // Creates (replaces) the file. On failure returns null and sets error to the library's reason.
    static std::unique_ptr<AudioFileWriter> Create(const std::filesystem::path& path, AudioFileFormat format,
                                                   int channels, int sampleRate, std::string& error);
    ~AudioFileWriter();   // closes the file, which completes its header
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Writes interleaved frames; returns how many were written.
    int64_t Write(const float* interleaved, int64_t frames);
    int64_t FramesWritten() const { return written_; }
    int Channels() const { return channels_; }

    // The whole clip in one call; returns false (with error set) when it could not be written.
    static bool WriteFile(const std::filesystem::path& path, AudioFileFormat format, const float* interleaved,
                          int64_t frames, int channels, int sampleRate, std::string& error);

private:
    AudioFileWriter() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    int channels_ = 0;
    int64_t written_ = 0;
};

} // namespace engine
