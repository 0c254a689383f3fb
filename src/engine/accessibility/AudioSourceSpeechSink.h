#pragma once
// Plays our own synthesizer's speech through the audio engine: an AudioSource in the Voice mixer
// group on an object that survives scene loads ("Screen Reader Voice", made at the first utterance).
// Without an AudioSystem in the world the source stays silent, as every source does.
#include <vector>

#include "engine/accessibility/SpeechAudioSink.h"
#include "engine/scene/Weak.h"

namespace engine {

class AudioSource;
class World;

class AudioSourceSpeechSink : public SpeechAudioSink {
public:
    static constexpr const char* kObjectName = "Screen Reader Voice";

    explicit AudioSourceSpeechSink(World& world) : world_(world) {}

    void Play(std::vector<float> mono, int sampleRate) override;
    std::shared_ptr<AudioStream> Begin() override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    AudioSource* Source();

    World& world_;
    Weak<AudioSource> source_;
};

} // namespace engine
