#pragma once
// A voice that goes on when its service goes away: it speaks through the first backend (the user's
// speech service) until that one reports it is lost (the daemon was stopped or crashed), then makes
// the second (our own synthesizer) once, hands it the rate, language and volume the player chose,
// says in the log which voice speaks from then on, and repeats there the text that could not be said.
#include <functional>
#include <memory>
#include <string>

#include "engine/accessibility/Speech.h"

namespace engine {

class FallbackSpeechBackend : public SpeechBackend {
public:
    using Maker = std::function<std::unique_ptr<SpeechBackend>()>;
    FallbackSpeechBackend(std::unique_ptr<SpeechBackend> primary, Maker makeFallback);

    std::string_view Name() const override { return current_->Name(); }
    void Speak(const Utterance& utterance) override;
    void Stop() override { current_->Stop(); }
    bool IsSpeaking() const override { return current_->IsSpeaking(); }
    void SetRate(int rate) override;
    void SetLanguage(std::string_view language) override;
    void SetVolume(float volume) override;
    void Pump() override;

    bool FellBack() const { return fellBack_; }

private:
    void FallBack();

    std::unique_ptr<SpeechBackend> current_;
    Maker makeFallback_;
    bool fellBack_ = false;
    int rate_ = -1;
    std::string language_;
    float volume_ = -1;
};

} // namespace engine
