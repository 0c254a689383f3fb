#pragma once
// The screen reader's voice in the browser: every utterance goes to the page's live region, which
// the player's own screen reader reads, and to the browser's voice where it has one. It counts as
// speaking for as long as the page says (the browser's voice, or the time a text takes to read).
#include <string>

#include "engine/accessibility/Speech.h"

namespace engine {

class LiveRegionSpeechBackend : public SpeechBackend {
public:
    std::string_view Name() const override { return "the page's live region"; }
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetRate(int rate) override { rate_ = rate; }
    void SetLanguage(std::string_view language) override { language_ = std::string(language); }

private:
    int rate_ = 50;
    std::string language_;
};

} // namespace engine
