/*
 * Polls the player's super gauge each frame and writes it to the fill, the number and the hint.
 * Start must come first, as it stores the label's format and the gauge; LateUpdate then draws
 * either the time left or the charge.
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

// Rounds to one decimal, so 0.04 already reads "0.0s".
std::string SuperGaugeProgress::SecondsText(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fs", static_cast<double>(seconds));
    return buf;
}

std::string SuperGaugeProgress::Text() const { return parts.progressText ? parts.progressText->Text() : std::string(); }

void SuperGaugeProgress::Start() {
    if (parts.progressText) progressTextFormat = parts.progressText->Format();
    if (parts.run && parts.run->player) superGauge = &parts.run->player->SuperGauge();
}

void SuperGaugeProgress::LateUpdate() {
    auto* gauge = superGauge.Get();
    if (!gauge) return;
    if (gauge->InUse()) {
        if (parts.holdToActivate && parts.holdToActivate->ActiveSelf()) parts.holdToActivate->SetActive(false);
        const float full = gauge->Duration();
        // A duration of 0 gives an empty fill instead of a division by zero; 2 s left of 8 gives
        // 0.25.
        if (parts.superSpell) parts.superSpell->SetFillAmount(engine::Clamp01(full > 0 ? gauge->DurationLeft() / full : 0));
        if (parts.progressText) parts.progressText->SetText(SecondsText(gauge->DurationLeft()));
        return;
    }
    // Once shown, the hint stays until the gauge is in use; the branch above is what hides it.
    if (parts.holdToActivate && !parts.holdToActivate->ActiveSelf() && gauge->Ready()) {
        parts.holdToActivate->SetActive(true);
    }
    if (parts.superSpell) parts.superSpell->SetFillAmount(engine::Clamp01(gauge->Progress() / 100.0f));
    // Rounded down, so 99.9 reads 99 and 100 appears only at full charge.
    if (parts.progressText) {
        parts.progressText->SetText(engine::FormatText(progressTextFormat, engine::FloorToInt(gauge->Progress())));
    }
}

} // namespace earshot
