/*
 * Creates a libsndfile output file, appends float frames to it and closes it when the writer is
 * destroyed. Create picks the format code and opens the file, Write adds whole frames and keeps
 * the running count, and WriteFile runs both for a finished clip. The file is complete only once
 * the writer is gone.
 */
#include "engine/audio/AudioFileWriter.h"

#include <sndfile.h>

namespace engine {

struct AudioFileWriter::Handle {
    SNDFILE* file = nullptr;
    ~Handle() {
        if (file) sf_close(file);
    }
};

namespace {
int FormatCode(AudioFileFormat format) {
    switch (format) {
    case AudioFileFormat::WavFloat: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case AudioFileFormat::Wav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioFileFormat::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFileFormat::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    }
    return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}
} // namespace

std::unique_ptr<AudioFileWriter> AudioFileWriter::Create(const std::filesystem::path& path, AudioFileFormat format,
                                                         int channels, int sampleRate, std::string& error) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = FormatCode(format);
    auto handle = std::make_unique<Handle>();
    // If the open fails, file stays null, so the Handle destructor closes nothing on the early
    // return.
    handle->file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!handle->file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    // Integer formats clip instead of wrapping when the mix goes past full scale.
    sf_command(handle->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter());
    writer->handle_ = std::move(handle);
    writer->channels_ = channels;
    return writer;
}

AudioFileWriter::~AudioFileWriter() = default;

int64_t AudioFileWriter::Write(const float* interleaved, int64_t frames) {
    if (frames <= 0) return 0;
    // The writef call counts frames, not samples: 100 stereo frames read 200 floats from
    // interleaved.
    const sf_count_t n = sf_writef_float(handle_->file, interleaved, frames);
    if (n > 0) written_ += n;
    return n < 0 ? 0 : n;
}

bool AudioFileWriter::WriteFile(const std::filesystem::path& path, AudioFileFormat format, const float* interleaved,
                                int64_t frames, int channels, int sampleRate, std::string& error) {
    auto writer = Create(path, format, channels, sampleRate, error);
    if (!writer) return false;
    // Zero frames counts as success, leaving a file without samples.
    if (writer->Write(interleaved, frames) != frames) {
        error = "short write";
        return false;
    }
    return true;
}

} // namespace engine
