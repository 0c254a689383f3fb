/*
 * Forwards speech to one current backend and replaces it, at most once, when it reports that it is
 * lost. Loss is checked after each Speak and each Pump. The setters remember their values as well
 * as forwarding them, so that the replacement can be given the same settings.
 */
#include "engine/accessibility/FallbackSpeechBackend.h"

#include <cassert>

#include "engine/accessibility/SilentSpeechBackend.h"
#include "engine/log/Log.h"

namespace engine {

FallbackSpeechBackend::FallbackSpeechBackend(std::unique_ptr<SpeechBackend> primary, Maker makeFallback)
    : current_(std::move(primary)), makeFallback_(std::move(makeFallback)) {
    assert(current_ && "FallbackSpeechBackend needs a first voice; hand the fallback in as the maker only");
}

void FallbackSpeechBackend::Speak(const Utterance& utterance) {
    current_->Speak(utterance);
    if (!current_->Lost()) return;
    FallBack();
    current_->Speak(utterance);
}

void FallbackSpeechBackend::SetRate(int rate) {
    rate_ = rate;
    current_->SetRate(rate);
}

void FallbackSpeechBackend::SetLanguage(std::string_view language) {
    language_ = std::string(language);
    current_->SetLanguage(language);
}

void FallbackSpeechBackend::SetVolume(float volume) {
    volume_ = volume;
    current_->SetVolume(volume);
}

void FallbackSpeechBackend::Pump() {
    current_->Pump();
    if (current_->Lost()) FallBack();
}

void FallbackSpeechBackend::FallBack() {
    if (fellBack_) return;
    fellBack_ = true;
    const std::string lost(current_->Name());
    std::unique_ptr<SpeechBackend> next = makeFallback_ ? makeFallback_() : nullptr;
    // Silence is the last resort: without a maker, or when it returns null, current_ still points
    // to a backend that the forwarding methods can call.
    if (!next) next = std::make_unique<SilentSpeechBackend>();
    Log::Warning(lost + " stopped answering; the screen reader goes on with " + std::string(next->Name()) + ".");
    current_ = std::move(next);
    // A negative rate or volume and an empty language mean the value was not set, and the new
    // backend then keeps its own default.
    if (rate_ >= 0) current_->SetRate(rate_);
    if (!language_.empty()) current_->SetLanguage(language_);
    if (volume_ >= 0) current_->SetVolume(volume_);
}

} // namespace engine
