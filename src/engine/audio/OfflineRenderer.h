#pragma once
// Mixes on demand on the calling thread, for tests, headless runs and a machine without a sound
// card. Streams are filled synchronously before each piece, so the same commands always give the
// same samples, however fast the machine is.
#include <cstdint>
#include <vector>

namespace engine {

class Mixer;
class StreamDecoder;

class OfflineRenderer {
public:
    OfflineRenderer(Mixer& mixer, StreamDecoder& decoder) : mixer_(mixer), decoder_(decoder) {}
    // Appends frames interleaved stereo frames to out.
    void Render(int64_t frames, std::vector<float>& out);

private:
    Mixer& mixer_;
    StreamDecoder& decoder_;
};

} // namespace engine
