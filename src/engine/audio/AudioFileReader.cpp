/*
 * Wraps a libsndfile handle behind a reader that counts in frames. Open rules out unusable paths,
 * opens the file, copies its header facts into the reader and searches the library's log for signs
 * of a cut file. Read, ReadPcm16 and Seek then share the handle's one position, so each read
 * continues where the previous call left it.
 */
#include "engine/audio/AudioFileReader.h"

#include <sndfile.h>

#include <string_view>
#include <system_error>

namespace engine {

struct AudioFileReader::Handle {
    SNDFILE* file = nullptr;
    // Closes the file on every way out, including the early returns of Open after sf_open has
    // succeeded.
    ~Handle() {
        if (file) sf_close(file);
    }
};

// The path checks come first so that a missing, empty or folder path gets its own reason instead
// of the library's general one.
std::unique_ptr<AudioFileReader> AudioFileReader::Open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "does not exist";
        return nullptr;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not an audio file";
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    if (size == 0) {
        error = "is empty";
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file for reading.
    SF_INFO info{};
    handle->file = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle->file) {
        error = std::string("is not a readable WAV, OGG Vorbis or FLAC file (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "has no audio channels";
        return nullptr;
    }
    // Plain new, as make_unique cannot reach the private constructor.
    std::unique_ptr<AudioFileReader> reader(new AudioFileReader());
    reader->handle_ = std::move(handle);
    reader->channels_ = info.channels;
    reader->rate_ = info.samplerate;
    reader->frames_ = info.frames;
    // The mask drops the container type, so 16-bit WAV and FLAC both match while Vorbis and float
    // data do not.
    reader->pcm16_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    // The library notes a data chunk longer than the file in its log as "data : N (should be M)".
    char log[2048] = {};
    sf_command(reader->handle_->file, SFC_GET_LOG_INFO, log, sizeof log);
    // Goes through the log line by line; "data : 88200 (should be 44100)" sets the flag. A last
    // line without a newline is still examined before the loop ends.
    for (std::string_view rest(log); !rest.empty();) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.starts_with("data") && line.find("should be") != std::string_view::npos) reader->headerPromisesMore_ = true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Float data is already in [-1, 1]; integer data is scaled to it by the library.
    sf_command(reader->handle_->file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return reader;
}

AudioFileReader::~AudioFileReader() = default;

// The buffer must hold frames times Channels() floats, as the library counts whole frames here.
int64_t AudioFileReader::Read(float* interleaved, int64_t frames) {
    if (frames <= 0) return 0;
    const sf_count_t got = sf_readf_float(handle_->file, interleaved, frames);
    return got < 0 ? 0 : got;
}

int64_t AudioFileReader::ReadPcm16(int16_t* interleaved, int64_t frames) {
    if (frames <= 0) return 0;
    const sf_count_t got = sf_readf_short(handle_->file, interleaved, frames);
    return got < 0 ? 0 : got;
}

// sf_seek returns the new position or -1, so a failed seek compares unequal and gives false.
bool AudioFileReader::Seek(int64_t frame) { return sf_seek(handle_->file, frame, SEEK_SET) == frame; }

std::string AudioFileReader::LastError() const {
    if (sf_error(handle_->file) == SF_ERR_NO_ERROR) return {};
    return sf_strerror(handle_->file);
}

} // namespace engine
