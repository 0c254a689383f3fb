#pragma once
#include <vector>

#include "audio/AudioBuffer.h"

namespace bake {

struct ReverbSettings {
    double mix = 0.0;    // wet level added to the dry signal, 0..1
    double size = 0.6;   // 0..1: longer combs and more feedback, a bigger room
    double damp = 0.4;   // 0..1: how fast the highs die in the tail
    double width = 1.0;  // 0 mono tail, 1 fully decorrelated left and right
    double predelay = 0.0;  // seconds
};

// A room made of parallel damped comb filters followed by series all-pass diffusers, one set per
// side with slightly different lengths so that the tail spreads across the stereo field.
class Reverb {
public:
    Reverb(const ReverbSettings& settings, int sampleRate);

    // Returns only the wet signal (stereo) for the input; the caller mixes it in.
    AudioBuffer wet(const AudioBuffer& input, std::size_t extraFrames);
    // Wet signal of a loop in its steady state: the tail of the end runs into the start. Uses
    // the room's state, so call it on a fresh Reverb.
    AudioBuffer wetCyclic(const AudioBuffer& loop);
    // Seconds the tail needs to fall by about 60 dB.
    double tailSeconds() const;

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    float processSide(float in, std::vector<Comb>& combs, std::vector<AllPass>& passes);

    ReverbSettings settings_;
    int sampleRate_;
    float feedback_;
    float damp_;
    std::vector<Comb> combsL_, combsR_;
    std::vector<AllPass> passL_, passR_;
    std::vector<float> predelayLine_;
    std::size_t predelayPos_ = 0;
};

}  // namespace bake
