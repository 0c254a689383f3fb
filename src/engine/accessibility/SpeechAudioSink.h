#pragma once
// Where our own synthesizer's voice goes: the audio engine's voice mixer group, so speech follows the
// game's volume and mixer snapshots. The espeak-ng backend synthesizes a whole utterance into a
// mono float buffer and hands it over; Play replaces whatever speech is playing.
#include <vector>

namespace engine {

class SpeechAudioSink {
public:
    virtual ~SpeechAudioSink() = default;
    // Samples in [-1, 1], one channel, at sampleRate.
    virtual void Play(std::vector<float> mono, int sampleRate) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

} // namespace engine
