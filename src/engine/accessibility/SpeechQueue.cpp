#include "engine/accessibility/SpeechQueue.h"

#include "engine/app/Trace.h"

namespace engine {

namespace {
bool IsElementKind(UtteranceKind k) { return k == UtteranceKind::Element || k == UtteranceKind::ReadAll; }

bool IsAlert(const Utterance& u) { return u.options.priority == SpeechPriority::Alert; }
} // namespace

bool SpeechQueue::SpeakingAlert() const { return current_ && backend_.IsSpeaking() && IsAlert(*current_); }

bool SpeechQueue::MayCut(const Utterance& incoming) const {
    if (!current_ || !backend_.IsSpeaking()) return true;
    const Utterance& now = *current_;
    if (incoming.kind == UtteranceKind::System) return true;
    // Play comes first: an alert cuts in, and nothing but a newer alert cuts an alert.
    if (IsAlert(incoming)) return true;
    if (IsAlert(now)) return false;
    if (IsElementKind(now.kind)) {
        // Element readings give way to other readings and to announcements that say so.
        return IsElementKind(incoming.kind) || incoming.options.interruptsElements;
    }
    // The game's or the reader's own text is speaking: only an interruptible one may be cut.
    return now.options.interruptible;
}

void SpeechQueue::Start(Utterance u) {
    if (Trace::Enabled()) {
        Trace::Event("speech").Str("text", u.text).Str("kind", ToString(u.kind))
            .Bool("interruptible", u.options.interruptible).Bool("voiceOver", u.options.allowVoiceOver)
            .Bool("interruptsElements", u.options.interruptsElements).Str("voice", backend_.Name())
            .Str("priority", ToString(u.options.priority)).Write();
    }
    backend_.Speak(u);
    current_ = std::move(u);
}

void SpeechQueue::Say(Utterance u) {
    if (IsElementKind(u.kind)) {
        std::erase_if(waiting_, [](const Utterance& w) { return IsElementKind(w.kind); });
    }
    if (u.afterCurrent && !IsAlert(u) && (backend_.IsSpeaking() || !waiting_.empty())) {
        waiting_.push_back(std::move(u));
        return;
    }
    if (MayCut(u)) {
        // An announcement that cuts in makes waiting element readings stale; waiting announcements
        // stay, so a focus move never swallows what the game said.
        if (u.kind == UtteranceKind::Announcement) {
            std::erase_if(waiting_, [](const Utterance& w) { return IsElementKind(w.kind); });
        }
        if (backend_.IsSpeaking()) {
            if (current_ && Trace::Enabled()) {
                Trace::Event("speech_cut").Str("text", current_->text).Str("by", u.text)
                    .Str("priority", ToString(current_->options.priority)).Write();
            }
            backend_.Stop();
        }
        Start(std::move(u));
    } else {
        waiting_.push_back(std::move(u));
    }
}

void SpeechQueue::TakeOver(const VoiceSwitch& change) {
    // What the lost voice had not finished is said again at once; the notice follows it, ahead of
    // anything else waiting.
    std::optional<Utterance> unfinished;
    if (change.cutOff) unfinished.swap(current_);
    current_.reset();
    if (change.announce) {
        SpeakOptions options;
        options.interruptible = false;
        Utterance notice{std::string(kVoiceLostNotice), UtteranceKind::System, options};
        if (unfinished) waiting_.push_front(std::move(notice));
        else Start(std::move(notice));
    }
    if (unfinished) Start(std::move(*unfinished));
}

void SpeechQueue::Stop() {
    waiting_.clear();
    current_.reset();
    backend_.Stop();
}

void SpeechQueue::Pump() {
    backend_.Pump();
    if (auto change = backend_.TakeVoiceSwitch()) TakeOver(*change);
    if (backend_.IsSpeaking() || waiting_.empty()) return;
    Utterance next = std::move(waiting_.front());
    waiting_.pop_front();
    Start(std::move(next));
}

} // namespace engine
