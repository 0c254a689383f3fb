#pragma once
#include <cstdint>
#include <vector>

#include "synth/LayerSpec.h"
#include "voice/SpeakerBook.h"

namespace bake {

// Renders one copy of a layer to mono samples, from its start (time 0) to the end of its release.
class LayerRenderer {
public:
    static std::vector<float> render(const LayerSpec& layer, std::uint64_t seed, const SpeakerBook& speakers,
                                     double sampleRate);

private:
    static std::vector<float> oscillators(const LayerSpec& layer, std::uint64_t seed, double sampleRate,
                                          std::size_t frames, int noiseHold);
    static void shape(std::vector<float>& samples, const LayerSpec& layer, double sampleRate);
    static void filter(std::vector<float>& samples, const LayerSpec& layer, double sampleRate);
};

}  // namespace bake
