#pragma once
// Where our own synthesizer's voice goes: the audio engine's voice mixer group, so speech follows the
// game's volume and mixer snapshots. Where there are threads, the espeak-ng backend starts a voice
// on a live stream (Begin) and feeds it from its synthesis thread as the speech is made; in the
// single-threaded web page it synthesizes a whole utterance into a mono float buffer and hands it
// over (Play). Either replaces whatever speech is playing.
#include <memory>
#include <vector>

namespace engine {

class AudioStream;

class SpeechAudioSink {
public:
    virtual ~SpeechAudioSink() = default;
    // Samples in [-1, 1], one channel, at sampleRate.
    virtual void Play(std::vector<float> mono, int sampleRate) = 0;
    // A voice playing a live stream (AudioStream::Live: one channel, at the mix rate) that the
    // caller feeds and ends; it plays what has come so far and ends after the feed's end.
    virtual std::shared_ptr<AudioStream> Begin() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

} // namespace engine
