/*
 * Loads a whole sound file through libsndfile, converting its samples to floats, and closes the
 * handle before returning.
 */
#include "mixcheck/MixFile.h"

#include <sndfile.h>

#include <stdexcept>
#include <string>

namespace mixcheck {

MixFile MixFile::Read(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read the mix '" + path.string() + "': " + sf_strerror(nullptr));
    MixFile mix;
    mix.channels = info.channels;
    mix.rate = info.samplerate;
    mix.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, mix.samples.data(), info.frames);
    sf_close(file);
    // The decoder may deliver fewer frames than the header announced; trimming keeps Frames() to
    // what was really read.
    mix.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    return mix;
}

} // namespace mixcheck
