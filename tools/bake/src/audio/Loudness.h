#pragma once
#include "audio/AudioBuffer.h"

namespace bake {

// Integrated loudness in LUFS after the broadcast recommendation ITU-R BS.1770: K-weighting,
// 400 ms blocks with 75 % overlap, an absolute gate at -70 LUFS and a relative gate 10 LU
// below the ungated level. A clip shorter than one block is measured as a single block, so
// clicks and ticks get a loudness too. Mono counts as one channel, as the recommendation says.
class Loudness {
public:
    static double integrated(const AudioBuffer& buffer);

    // Scales the clip to `targetLufs`. Peaks above `ceiling` are rounded off by a soft clipper
    // without memory (so a loop stays seamless), and the gain is corrected again until the
    // level is within 0.05 dB of the target or no further gain helps.
    static void normalise(AudioBuffer& buffer, double targetLufs, float ceiling = 0.97f);

    // Memoryless soft clipper: linear below 70 % of the ceiling, bending to the ceiling above.
    static void softClip(AudioBuffer& buffer, float ceiling);
};

}  // namespace bake
