/*
 * Passes mixed frames on to a float WAV writer and gives up for good at the first short write.
 * Create returns a recorder only when its file is open, so the other methods use writer_ without
 * checking it.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/audio/AudioFileWriter.h"
#include "engine/audio/AudioFormat.h"
#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<AudioRecorder> AudioRecorder::Create(const std::filesystem::path& path) {
    std::string error;
    auto writer = AudioFileWriter::Create(path, AudioFileFormat::WavFloat, kMixChannels, kMixRate, error);
    if (!writer) {
        Log::Once(LogLevel::Warning, "Cannot record audio to '" + path.string() + "' (" + error + "); nothing is recorded.");
        return nullptr;
    }
    std::unique_ptr<AudioRecorder> r(new AudioRecorder());
    r->path_ = path;
    r->writer_ = std::move(writer);
    return r;
}

AudioRecorder::~AudioRecorder() = default;

void AudioRecorder::Write(const float* interleaved, int64_t frames) {
    if (failed_ || frames <= 0) return;
    if (writer_->Write(interleaved, frames) != frames) {
        // This latch keeps later blocks out of the file, so no gap can appear in the middle of the
        // recording.
        failed_ = true;
        Log::Once(LogLevel::Warning, "Writing the audio recording '" + path_.string() + "' failed (disk full?); the rest is not recorded.");
    }
}

int64_t AudioRecorder::FramesWritten() const { return writer_->FramesWritten(); }

} // namespace engine
