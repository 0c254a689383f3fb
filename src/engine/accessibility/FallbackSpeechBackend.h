#pragma once
// A voice that goes on when its service goes away: it speaks through the first backend (the user's
// speech service) while that one is starting or ready. Once it reports itself unavailable (no
// service here) or lost (the daemon was stopped, crashed or stopped answering), it makes the second
// (our own synthesizer) once, hands it the rate, language and volume the player chose, says in the
// log which voice speaks from then on, and reports the switch once (TakeVoiceSwitch) so the speech
// queue can tell the player and say again what could not be said.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/accessibility/Speech.h"

namespace engine {

class FallbackSpeechBackend : public SpeechBackend {
public:
    using Maker = std::function<std::unique_ptr<SpeechBackend>()>;
    FallbackSpeechBackend(std::unique_ptr<SpeechBackend> primary, Maker makeFallback);

    std::string_view Name() const override { return current_->Name(); }
    void Speak(const Utterance& utterance) override { current_->Speak(utterance); }
    void Stop() override { current_->Stop(); }
    bool IsSpeaking() const override { return current_->IsSpeaking(); }
    void SetRate(int rate) override;
    void SetLanguage(std::string_view language) override;
    void SetVolume(float volume) override;
    // Looks at the first voice's state: names it in the log once it is ready, or falls back.
    void Pump() override;
    VoiceState State() const override { return current_->State(); }
    std::optional<VoiceSwitch> TakeVoiceSwitch() override;

    bool FellBack() const { return fellBack_; }

private:
    void FallBack(bool lost);

    std::unique_ptr<SpeechBackend> current_;
    Maker makeFallback_;
    bool fellBack_ = false;
    bool named_ = false;
    std::optional<VoiceSwitch> switch_;
    int rate_ = -1;
    std::string language_;
    float volume_ = -1;
};

} // namespace engine
