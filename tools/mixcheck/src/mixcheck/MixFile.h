#pragma once
// A recorded mix (--record-audio) read whole into memory as interleaved floats.
#include <filesystem>
#include <vector>

namespace mixcheck {

struct MixFile {
    std::vector<float> samples;   // interleaved
    int channels = 0;
    int rate = 0;
    size_t Frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }

    // Throws std::runtime_error naming the file when it cannot be read.
    static MixFile Read(const std::filesystem::path& path);
};

} // namespace mixcheck
