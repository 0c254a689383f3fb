#pragma once
#include "audio/AudioBuffer.h"

namespace bake {

struct EchoSettings {
    double time = 0.375;     // seconds between repeats
    double feedback = 0.35;  // level of each repeat relative to the one before
    double mix = 0.0;        // level of the first repeat
    double damp = 0.3;       // each repeat is a little darker
    bool pingPong = true;    // repeats alternate between left and right
};

// A feedback delay for the tunes: repeats tied to the beat give the leads their space.
class Echo {
public:
    explicit Echo(const EchoSettings& settings, int sampleRate);

    AudioBuffer wet(const AudioBuffer& input, std::size_t extraFrames) const;
    AudioBuffer wetCyclic(const AudioBuffer& loop) const;
    double tailSeconds() const;

private:
    EchoSettings settings_;
    int sampleRate_;
};

}  // namespace bake
