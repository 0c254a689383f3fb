/*
 * Keeps each utterance for later inspection and imitates a busy voice through one flag, which
 * Speak raises only while holding is on and Stop lowers.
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

void RecordingSpeechBackend::Speak(const Utterance& utterance) {
    utterances_.push_back(utterance);
    // With holding off this also clears the flag left by an earlier held utterance.
    speaking_ = hold_;
}

void RecordingSpeechBackend::Stop() {
    ++stops_;
    speaking_ = false;
}

std::vector<std::string> RecordingSpeechBackend::Texts() const {
    std::vector<std::string> out;
    for (auto& u : utterances_) out.push_back(u.text);
    return out;
}

} // namespace engine
