/*
 * Listens to the run's alerts while the component is enabled and turns each into one line of
 * speech, or into silence when its text is empty.
 */
#include "ui/game/PlayAlertSpeaker.h"

#include "core/Lane.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/TextFormat.h"

namespace earshot {

namespace {
const char* LaneWord(int lane) {
    switch (static_cast<Lane>(lane)) {
    case Lane::Left: return "Left";
    case Lane::Middle: return "Middle";
    case Lane::Right: return "Right";
    }
    return "";
}
} // namespace

void PlayAlertSpeaker::OnEnable() {
    // The flag keeps a repeated enable from adding a second listener, which would say each alert
    // twice and lose the first one's handle.
    if (!run || subscribed) return;
    listener = run->alerts.Add([this](PlayAlert alert, int value) { Say(alert, value); });
    subscribed = true;
}

void PlayAlertSpeaker::OnDisable() {
    if (!subscribed) return;
    run->alerts.Remove(listener);
    subscribed = false;
}

void PlayAlertSpeaker::Say(PlayAlert alert, int value) {
    auto* reader = engine::ScreenReader::Current();
    if (!reader || !reader->IsEnabled()) return;
    std::string text;
    switch (alert) {
    case PlayAlert::LifeLost: text = engine::FormatText(texts.lifeLost, value); break;
    case PlayAlert::BossVulnerable: text = texts.bossVulnerable; break;
    case PlayAlert::LaneCall: text = texts.laneCall.empty() ? "" : engine::FormatText(texts.laneCall, LaneWord(value)); break;
    }
    if (text.empty()) {
        // With no text, ordinary speech is cut short, but an alert still being spoken is left to
        // finish.
        if (!reader->SpeakingAlert()) reader->StopSpeaking();
        return;
    }
    engine::SpeakOptions options;
    options.priority = engine::SpeechPriority::Alert;
    reader->Speak(text, options);
}

} // namespace earshot
