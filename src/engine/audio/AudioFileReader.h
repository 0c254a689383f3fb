#pragma once
// Reads WAV, OGG Vorbis and FLAC files as float frames, or a file of 16-bit samples as they are
// (libsndfile). Used by the clip loader on the main thread and by the stream decoder on its own
// thread; never by the audio callback.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioFileReader {
public:
    // Opens the file and reads its header. On failure returns null and sets error to a reason
    // that reads after the file name ("is not an audio file ...").
    static std::unique_ptr<AudioFileReader> Open(const std::filesystem::path& path, std::string& error);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    int Channels() const { return channels_; }
    int SampleRate() const { return rate_; }
    // The frame count the file holds; a truncated file delivers fewer when read.
    int64_t Frames() const { return frames_; }
    // The header promises more sample data than the file holds (a WAV cut short: the library
    // then counts only the frames that are there, so a short read alone would not show it).
    bool HeaderPromisesMore() const { return headerPromisesMore_; }
    // The file holds 16-bit integer samples (a 16-bit WAV or FLAC), which ReadPcm16 gives unscaled.
    bool IsPcm16() const { return pcm16_; }

    // Reads up to frames interleaved frames; returns how many were read (0 at the end or on error).
    int64_t Read(float* interleaved, int64_t frames);
    // The same for a 16-bit file, its samples as stored: s here is s / 32768 as Read gives it.
    int64_t ReadPcm16(int16_t* interleaved, int64_t frames);
    bool Seek(int64_t frame);
    // The decoder's last error text, empty when there was none.
    std::string LastError() const;

private:
    AudioFileReader() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    int channels_ = 0;
    int rate_ = 0;
    int64_t frames_ = 0;
    bool headerPromisesMore_ = false;
    bool pcm16_ = false;
};

} // namespace engine
