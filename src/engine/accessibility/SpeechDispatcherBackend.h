#pragma once
// Speaks through the user's own speech service (speech-dispatcher, libspeechd): the voice and rate
// the player chose for the whole desktop stay as they are, as a phone's own screen reader would keep
// them, and the game's rate applies only to our own synthesizer. The language is the game's texts'
// one, told to the service, which picks its voice for that language.
//
// Every call into the service goes through SpeechDispatcherWorker's thread; nothing here waits on
// the daemon. The voice starts as Starting, then is Ready, Unavailable (no service here) or Lost
// (the daemon ended, or left a call unanswered past the worker's deadline).
#include <memory>

#include "engine/accessibility/Speech.h"
#include "engine/accessibility/SpeechDispatcherWorker.h"

namespace engine {

class SpeechDispatcherBackend : public SpeechBackend {
public:
    // Starts connecting on the worker's thread and returns at once.
    SpeechDispatcherBackend() = default;

    std::string_view Name() const override { return "speech-dispatcher"; }
    void Speak(const Utterance& utterance) override { worker_.Say(utterance.text); }
    void Stop() override { worker_.Cancel(); }
    bool IsSpeaking() const override { return worker_.Speaking(); }
    // The service's rate and volume run from -100 to 100; ours are 1 to 100 and 0 to 1.
    void SetRate(int rate) override;
    void SetVolume(float volume) override;
    void SetLanguage(std::string_view language) override { worker_.SetLanguage(std::string(language)); }
    VoiceState State() const override { return worker_.State(); }

private:
    SpeechDispatcherWorker worker_;
};

} // namespace engine
