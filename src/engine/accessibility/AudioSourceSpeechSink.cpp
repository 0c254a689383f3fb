/*
 * Speaks through one reused audio source, either a whole utterance at once or a live stream that
 * the caller fills after playback has started.
 */
#include "engine/accessibility/AudioSourceSpeechSink.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/scene/World.h"

namespace engine {

// Makes the source on first use, and again if the former one is gone.
AudioSource* AudioSourceSpeechSink::Source() {
    if (auto* s = source_.Get()) return s;
    auto& o = world_.CreateObject(kObjectName);
    world_.DontDestroyOnLoad(o);
    auto& s = o.AddComponent<AudioSource>();
    s.SetGroup(MixerGroup::Voice);
    s.SetPositional(false);
    source_ = &s;
    return &s;
}

void AudioSourceSpeechSink::Play(std::vector<float> mono, int sampleRate) {
    AudioSource* s = Source();
    // An empty utterance still silences the one before it.
    if (mono.empty()) {
        s->Stop();
        return;
    }
    s->SetClip(AudioClip::FromSamples("Screen reader speech", mono, 1, sampleRate));
    s->Play();
}

std::shared_ptr<AudioStream> AudioSourceSpeechSink::Begin() {
    AudioSource* s = Source();
    auto feed = AudioStream::Live(1);
    s->SetClip(AudioClip::Live("Screen reader speech", feed));
    s->Play();
    return feed;
}

// Looks at source_ directly, so stopping never creates the voice object.
void AudioSourceSpeechSink::Stop() {
    if (auto* s = source_.Get()) s->Stop();
}

bool AudioSourceSpeechSink::IsPlaying() const {
    auto* s = source_.Get();
    return s && s->IsPlaying();
}

} // namespace engine
