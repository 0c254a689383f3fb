/*
 * Sends an utterance to the page, to the game's own synthesizer, to both or to neither, by the
 * voice in force at that moment. The choice is looked up at each call, so it can change between
 * utterances; stops, rate and language therefore go to both voices.
 */
#include "engine/web/WebSpeechBackend.h"

#include "engine/log/Log.h"
#include "engine/web/PageVoice.h"

namespace engine {

WebSpeechBackend::WebSpeechBackend(std::unique_ptr<SpeechBackend> own) : own_(std::move(own)) {
    if (!own_) Log::Warning("The game's own voice did not start in this page; the browser's voice and the live regions speak alone.");
}

std::string_view WebSpeechBackend::Name() const {
    return own_ ? "the page's live regions and espeak-ng" : page_.Name();
}

bool WebSpeechBackend::OwnVoiceSpeaks() const { return own_ && CurrentPageVoice() == PageVoice::Own; }

void WebSpeechBackend::Speak(const Utterance& utterance) {
    const bool reading = utterance.kind == UtteranceKind::Element || utterance.kind == UtteranceKind::ReadAll;
    const bool phoneReads = CurrentPageVoice() == PageVoice::ScreenReader;
    // For an Element utterance with ScreenReader in force, page_ is skipped here and
    // OwnVoiceSpeaks is false below, so neither voice is given it.
    if (!(phoneReads && reading)) page_.Speak(utterance);
    if (OwnVoiceSpeaks()) own_->Speak(utterance);
}

void WebSpeechBackend::Stop() {
    page_.Stop();
    if (own_) own_->Stop();
}

bool WebSpeechBackend::IsSpeaking() const { return OwnVoiceSpeaks() ? own_->IsSpeaking() : page_.IsSpeaking(); }

void WebSpeechBackend::SetRate(int rate) {
    page_.SetRate(rate);
    if (own_) own_->SetRate(rate);
}

void WebSpeechBackend::SetLanguage(std::string_view language) {
    page_.SetLanguage(language);
    if (own_) own_->SetLanguage(language);
}

void WebSpeechBackend::Pump() {
    if (own_) own_->Pump();
}

} // namespace engine
