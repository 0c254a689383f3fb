#pragma once
#include <vector>

#include "audio/AudioBuffer.h"
#include "audio/Rng.h"
#include "synth/SoundRecipe.h"
#include "voice/SpeakerBook.h"

namespace bake {

// Mixes a sound recipe's layers into a clip (not yet loudness-normalised). Loops come out
// seamless: tails past the end are folded onto the start, beds cross-fade over the seam, and
// the room is run in its steady state.
class SoundRenderer {
public:
    static AudioBuffer render(const SoundRecipe& recipe, const SpeakerBook& speakers);

    // The copies a repeating layer makes, each already shifted and varied.
    static std::vector<LayerSpec> expand(const LayerSpec& layer, double soundDuration, Rng& rng);

    // Adds a mono layer copy at its start time with a constant-power pan (moving if asked).
    static void place(AudioBuffer& out, const std::vector<float>& mono, const LayerSpec& layer);

    // A lane mark's throb: the sound's loudness dips by `depth` (0 to 1) `rate` times a second,
    // on a raised cosine; a loop's rate is rounded to a whole number of throbs over its length.
    static void pulse(AudioBuffer& sound, double rate, double depth, bool loop);
};

}  // namespace bake
