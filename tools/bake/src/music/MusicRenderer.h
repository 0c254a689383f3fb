#pragma once
#include "audio/AudioBuffer.h"
#include "music/SongRecipe.h"

namespace bake {

// Plays a tune's notes on its instruments into a stereo loop (not yet loudness-normalised).
// Notes ringing past the end are folded onto the start, and the room and the echo run in their
// steady state, so the last bar leads into the first without a seam.
class MusicRenderer {
public:
    // Throws std::runtime_error when the tune is shorter than `minimumSeconds`.
    static AudioBuffer render(const SongRecipe& song, double minimumSeconds = 45.0);
};

}  // namespace bake
