#pragma once
#include <cstddef>

#include "audio/AudioBuffer.h"

namespace bake {

// Turns renders that run past the loop length into seamless loops.
class LoopMaker {
public:
    // Everything after `loopFrames` is folded back onto the start: a note ringing over the end
    // is heard over the beginning, just as it is when the loop repeats.
    static AudioBuffer wrap(const AudioBuffer& render, std::size_t loopFrames);

    // For continuous beds (wind, hum, rain) rendered `fadeFrames` past the loop length: the
    // overhang fades out over the start while the start fades in. The curve follows how alike
    // the two overlapping parts are, so neither a noise bed (unrelated) nor a steady tone
    // (identical) dips or bulges in level across the seam.
    static AudioBuffer crossfade(const AudioBuffer& render, std::size_t loopFrames, std::size_t fadeFrames);
};

}  // namespace bake
