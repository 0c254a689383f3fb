#pragma once
#include "audio/AudioBuffer.h"

namespace bake {

// Band-limited resampling with a windowed sinc kernel.
class Resampler {
public:
    // Reads the input at `step` input frames per output frame and writes at `outputRate`.
    // A step above 1 plays faster (higher, shorter); below 1 slower (lower, longer). Used both to
    // convert speech to 48 kHz and as a tape-speed effect. With `cyclic` the input is treated as
    // a loop, so the result loops without a seam.
    static AudioBuffer resample(const AudioBuffer& input, double step, int outputRate, bool cyclic);
};

}  // namespace bake
