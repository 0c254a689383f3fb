/*
 * Passes speech calls on to one current backend and replaces that backend at most once. The
 * settings are stored on their way through, so a replacement can be given the same ones. Pump is
 * where the state is looked at and the switch made; the resulting VoiceSwitch then waits until
 * TakeVoiceSwitch collects it.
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
    // Once the second voice speaks, its state is no longer examined here, so the maker runs at
    // most once.
    if (fellBack_) return;
    switch (current_->State()) {
    case VoiceState::Starting: break;
    case VoiceState::Ready:
        if (!named_) Log::Info("Screen reader voice: " + std::string(current_->Name()) + ".");
        named_ = true;
        break;
    case VoiceState::Unavailable: FallBack(false); break;
    case VoiceState::Lost: FallBack(true); break;
    }
}

std::optional<VoiceSwitch> FallbackSpeechBackend::TakeVoiceSwitch() {
    std::optional<VoiceSwitch> taken;
    // The swap leaves switch_ empty, so a second call returns nothing until another switch is
    // stored.
    taken.swap(switch_);
    return taken;
}

void FallbackSpeechBackend::FallBack(bool lost) {
    fellBack_ = true;
    // Name() returns a view that may point into the backend, so it is copied, and IsSpeaking()
    // asked, before current_ is replaced.
    const std::string from(current_->Name());
    const bool cutOff = current_->IsSpeaking();
    std::unique_ptr<SpeechBackend> next = makeFallback_ ? makeFallback_() : nullptr;
    const bool silent = !next;
    if (silent) next = std::make_unique<SilentSpeechBackend>();
    const std::string to(next->Name());
    if (lost) Log::Warning(from + " stopped answering; the screen reader goes on with " + to + ".");
    else if (silent) Log::Warning("No voice could be started (no " + from + " service, no other voice); the screen reader is silent.");
    else Log::Info("Screen reader voice: " + to + ".");
    // The first voice goes now: one that hung is left to its own thread, never waited for.
    current_ = std::move(next);
    // A negative rate or volume and an empty language mean the setting was not made; the new voice
    // then keeps its own default.
    if (rate_ >= 0) current_->SetRate(rate_);
    if (!language_.empty()) current_->SetLanguage(language_);
    if (volume_ >= 0) current_->SetVolume(volume_);
    switch_ = VoiceSwitch{lost, cutOff};
}

} // namespace engine
