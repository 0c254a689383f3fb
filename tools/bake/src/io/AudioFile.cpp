/*
 * Moves audio between sample buffers and files through libsndfile. write() encodes into a ".part"
 * file, and only a complete, cleanly closed one is renamed to the target. read() decodes a mono or
 * stereo file into a float buffer sized from the header, then fits it to the frames really
 * decoded.
 */
#include "io/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bake {

void AudioFile::write(const AudioBuffer& buffer, const std::filesystem::path& path, AudioFormat format,
                      double vorbisQuality) {
    SF_INFO info{};
    info.samplerate = buffer.sampleRate();
    info.channels = buffer.channels();
    switch (format) {
    case AudioFormat::Wav16: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case AudioFormat::WavFloat: info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; break;
    case AudioFormat::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    }
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    // The temporary file sits in the target's folder, so the rename stays within one file system.
    // Its odd extension does no harm, as info.format decides the container.
    temp += ".part";
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    if (format == AudioFormat::OggVorbis) {
        // libsndfile reads a double through this pointer, and the setting has to be made before
        // the first samples are written.
        double q = std::clamp(vorbisQuality, 0.0, 1.0);
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    }
    // Integer formats must not wrap round on a stray over-full sample.
    int clip = SF_TRUE;
    sf_command(file, SFC_SET_CLIPPING, &clip, sizeof(clip));
    for (float s : buffer.samples())
        if (!std::isfinite(s)) {
            sf_close(file);
            std::filesystem::remove(temp);
            throw std::runtime_error("the render of " + path.string() + " holds samples that are not numbers");
        }
    // Small blocks: the Vorbis encoder behind libsndfile is not happy with one huge write.
    const sf_count_t frames = static_cast<sf_count_t>(buffer.frames());
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    // Counts are in frames but the pointer moves in samples: in stereo, frame 4096 begins at
    // sample 8192. A clip of 10000 frames goes out as 4096, 4096 and 1808.
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        const sf_count_t done = sf_writef_float(file, buffer.samples().data() + written * buffer.channels(), n);
        if (done != n) break;
        written += n;
    }
    // Closing writes out what is still held back, so its result counts as part of the write.
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        std::filesystem::remove(temp);
        throw std::runtime_error("short write to " + path.string());
    }
    std::filesystem::rename(temp, path);
}

AudioBuffer AudioFile::read(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path.string() + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2) {
        sf_close(file);
        throw std::runtime_error(path.string() + " has " + std::to_string(info.channels) +
                                 " channels; clips are mono or stereo");
    }
    AudioBuffer buffer(info.channels, static_cast<std::size_t>(info.frames), info.samplerate);
    const sf_count_t got = sf_readf_float(file, buffer.samples().data(), info.frames);
    sf_close(file);
    // Fewer frames may decode than the header promised; the unfilled tail is cut off, and a
    // negative count becomes zero.
    buffer.resizeFrames(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
    return buffer;
}

}  // namespace bake
