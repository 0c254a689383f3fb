/*
 * Stores each utterance and works out from a hold flag or an optional clock whether it would still
 * be sounding. Speak sets both answers, and IsSpeaking picks the one that applies.
 */
#include "engine/accessibility/RecordingSpeechBackend.h"

namespace engine {

const char* ToString(UtteranceKind kind) {
    switch (kind) {
    case UtteranceKind::Announcement: return "announcement";
    case UtteranceKind::Element: return "element";
    case UtteranceKind::ReadAll: return "read-all";
    case UtteranceKind::System: return "system";
    }
    return "?";
}

const char* ToString(SpeechPriority priority) { return priority == SpeechPriority::Alert ? "alert" : "normal"; }

void RecordingSpeechBackend::Speak(const Utterance& utterance) {
    utterances_.push_back(utterance);
    speaking_ = hold_;
    if (clock_) {
        // As long as saying it would take: a normal pace at rate 50, twice as fast at 100.
        const double pace = kCharactersPerSecond * (0.5 + rate_ / 100.0);
        // At rate 50 the pace is 15 bytes a second, so a 30-byte text lasts 2 seconds; at rate 100
        // it is 22.5, about 1.3 seconds.
        endsAt_ = clock_() + static_cast<double>(utterance.text.size()) / pace;
    }
}

bool RecordingSpeechBackend::IsSpeaking() const {
    // Holding takes precedence over the clock.
    if (clock_ && !hold_) return clock_() < endsAt_;
    return speaking_;
}

void RecordingSpeechBackend::Stop() {
    ++stops_;
    speaking_ = false;
    endsAt_ = 0;
}

std::vector<std::string> RecordingSpeechBackend::Texts() const {
    std::vector<std::string> out;
    for (auto& u : utterances_) out.push_back(u.text);
    return out;
}

} // namespace engine
