#pragma once
// The screen reader's voice in the page. Every utterance goes to the page's live regions; with the
// phone's own screen reader on, a focused control's reading is left to it (the page's focus moves
// to the control's mirror, which the screen reader reads), so nothing is said twice. With no screen
// reader, the game's own voice (espeak-ng, into the voice mixer group, as the desktop's fallback)
// says it, or the browser's voice where the player chose it.
#include <memory>

#include "engine/accessibility/Speech.h"
#include "engine/web/LiveRegionSpeechBackend.h"

namespace engine {

class WebSpeechBackend : public SpeechBackend {
public:
    // own: our synthesizer; null when it could not start (the page's region and the browser's
    // voice then speak alone).
    explicit WebSpeechBackend(std::unique_ptr<SpeechBackend> own);

    std::string_view Name() const override;
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetRate(int rate) override;
    void SetLanguage(std::string_view language) override;
    void Pump() override;

private:
    bool OwnVoiceSpeaks() const;

    LiveRegionSpeechBackend page_;
    std::unique_ptr<SpeechBackend> own_;
};

} // namespace engine
