#pragma once
// Writes the mix to a WAV file (32-bit float, the mix rate, stereo), for --record-audio. It is fed
// at frame time on the main thread, never from the audio callback.
#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class AudioFileWriter;

class AudioRecorder {
public:
    // Null, after one warning naming the file, when it cannot be created.
    static std::unique_ptr<AudioRecorder> Create(const std::filesystem::path& path);
    ~AudioRecorder();   // completes the file
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    void Write(const float* interleaved, int64_t frames);
    int64_t FramesWritten() const;
    const std::filesystem::path& Path() const { return path_; }

private:
    AudioRecorder() = default;
    std::filesystem::path path_;
    std::unique_ptr<AudioFileWriter> writer_;
    bool failed_ = false;
};

} // namespace engine
