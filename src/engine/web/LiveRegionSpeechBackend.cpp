#include "engine/web/LiveRegionSpeechBackend.h"

#include "engine/web/WebPage.h"

namespace engine {

void LiveRegionSpeechBackend::Speak(const Utterance& utterance) { WebPage::Say(utterance.text, true, rate_); }

void LiveRegionSpeechBackend::Stop() { WebPage::StopSaying(); }

bool LiveRegionSpeechBackend::IsSpeaking() const { return WebPage::Saying(); }

} // namespace engine
