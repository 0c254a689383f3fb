#include "engine/web/LiveRegionSpeechBackend.h"

#include "engine/web/WebPage.h"

namespace engine {

void LiveRegionSpeechBackend::Speak(const Utterance& utterance) {
    // An alert goes to the assertive region, read over the phone's reader; the rest waits its turn.
    WebPage::Say(utterance.text, true, rate_, utterance.options.priority == SpeechPriority::Alert);
}

void LiveRegionSpeechBackend::Stop() { WebPage::StopSaying(); }

bool LiveRegionSpeechBackend::IsSpeaking() const { return WebPage::Saying(); }

} // namespace engine
