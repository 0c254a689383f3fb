#pragma once
#include <filesystem>

#include "audio/AudioBuffer.h"

namespace bake {

enum class AudioFormat { Wav16, WavFloat, OggVorbis };

// Clip files through libsndfile. Writes go to a temporary file that is renamed into place, so an
// interrupted bake never leaves half a clip behind under a good name.
class AudioFile {
public:
    // Throws std::runtime_error naming the path on failure.
    static void write(const AudioBuffer& buffer, const std::filesystem::path& path, AudioFormat format,
                      double vorbisQuality = 0.45);
    static AudioBuffer read(const std::filesystem::path& path);
};

}  // namespace bake
