#pragma once
// The voice of last resort: no speech service and no synthesizer could be started. Says nothing;
// the game goes on and the focus ring still shows where the reader is.
#include "engine/accessibility/Speech.h"

namespace engine {

class SilentSpeechBackend : public SpeechBackend {
public:
    std::string_view Name() const override { return "silent"; }
    void Speak(const Utterance&) override {}
    void Stop() override {}
    bool IsSpeaking() const override { return false; }
    void SetRate(int) override {}
    void SetLanguage(std::string_view) override {}
};

} // namespace engine
