/*
 * Mirrors the player's super gauge on the HUD once a frame. Start keeps the label's format and a
 * weak handle to the gauge; LateUpdate then shows either the time left or the charge, depending on
 * whether the gauge is in use. ChargeText and SecondsLeft read the gauge themselves, so they do
 * not depend on LateUpdate having run.
 */
#include "ui/game/SuperGaugeProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "player/Player.h"
#include "player/SuperGauge.h"

namespace earshot {

std::string SuperGaugeProgress::SecondsNumber(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(std::max(seconds, 0.0f)));
    return buf;
}

std::string SuperGaugeProgress::SecondsText(float seconds) { return SecondsNumber(seconds) + "s"; }

// Rounds down before limiting, so 85.9 shows as 85 and a gauge above the threshold shows the
// threshold.
int SuperGaugeProgress::ShownPoints(float progress) {
    return std::clamp(engine::FloorToInt(progress), 0, static_cast<int>(SuperGauge::USABLE_THRESHOLD));
}

std::string SuperGaugeProgress::Text() const { return parts.progressText ? parts.progressText->Text() : std::string(); }

std::string SuperGaugeProgress::ChargeText() const {
    const SuperGauge* gauge = superGauge.Get();
    // Until Start has run the weak handle is empty, so the gauge is taken from the run.
    if (!gauge && parts.run && parts.run->player) gauge = &parts.run->player->SuperGauge();
    if (!gauge) return {};
    // Before the first frame the format is still the label's own configured text.
    const std::string& format =
        progressTextFormat.empty() && parts.progressText ? parts.progressText->Format() : progressTextFormat;
    return engine::FormatText(format, ShownPoints(gauge->Progress()));
}

float SuperGaugeProgress::SecondsLeft() const {
    const SuperGauge* gauge = superGauge.Get();
    if (!gauge && parts.run && parts.run->player) gauge = &parts.run->player->SuperGauge();
    // Zero means super mode is running with no time left; -1 means it is not running.
    return gauge && gauge->InUse() ? std::max(gauge->DurationLeft(), 0.0f) : -1.0f;
}

void SuperGaugeProgress::Start() {
    // Must be saved before LateUpdate first replaces the label's text, or the placeholder for the
    // points would be lost.
    if (parts.progressText) progressTextFormat = parts.progressText->Format();
    if (parts.run && parts.run->player) superGauge = &parts.run->player->SuperGauge();
}

void SuperGaugeProgress::LateUpdate() {
    auto* gauge = superGauge.Get();
    if (!gauge) return;
    if (gauge->InUse()) {
        if (parts.holdToActivate && parts.holdToActivate->ActiveSelf()) parts.holdToActivate->SetActive(false);
        const float full = gauge->Duration();
        // A duration of zero gives an empty fill instead of a division by zero.
        if (parts.superSpell) parts.superSpell->SetFillAmount(engine::Clamp01(full > 0 ? gauge->DurationLeft() / full : 0));
        if (parts.progressText) parts.progressText->SetText(SecondsText(gauge->DurationLeft()));
        return;
    }
    // The hint is only switched on here; it goes off when the gauge is in use.
    if (parts.holdToActivate && !parts.holdToActivate->ActiveSelf() && gauge->Ready()) {
        parts.holdToActivate->SetActive(true);
    }
    if (parts.superSpell) parts.superSpell->SetFillAmount(engine::Clamp01(gauge->Progress() / 100.0f));
    if (parts.progressText) {
        parts.progressText->SetText(engine::FormatText(progressTextFormat, ShownPoints(gauge->Progress())));
    }
}

} // namespace earshot
