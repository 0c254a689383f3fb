#pragma once
// Speaks through the user's own speech service (speech-dispatcher, libspeechd): the voice, language
// and rate the player chose for the whole desktop stay as they are, as a phone's own screen reader
// would keep them. The game's rate and language settings only apply to our own synthesizer.
#include <memory>

#include "engine/accessibility/Speech.h"

namespace engine {

class SpeechDispatcherBackend : public SpeechBackend {
public:
    // nullptr when the service does not answer (cheap: a few milliseconds).
    static std::unique_ptr<SpeechDispatcherBackend> Open();
    ~SpeechDispatcherBackend() override;

    std::string_view Name() const override { return "speech-dispatcher"; }
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override;
    // The service's rate and volume run from -100 to 100; ours are 1 to 100 and 0 to 1.
    void SetRate(int rate) override;
    void SetVolume(float volume) override;
    void SetLanguage(std::string_view) override {}
    // A message or a cancel the daemon did not take: it has ended or closed our connection.
    bool Lost() const override { return lost_; }

private:
    SpeechDispatcherBackend() = default;
    void MarkLost();
    void* connection_ = nullptr;  // SPDConnection* (an unnamed struct in libspeechd)
    bool lost_ = false;
};

} // namespace engine
