/*
 * Counts down a few tenths of a second after lives are lost and turns what remains into the
 * opacity of a red frame. A further loss sets the countdown back to full instead of adding to it.
 */
#include "ui/field/DamageEdge.h"

#include <algorithm>

#include "engine/time/FrameTime.h"
#include "player/Player.h"

namespace earshot {

void DamageEdge::Start() {
    player = settings.player;
    if (auto* p = player.Get()) listener = p->OnLivesLost().Add([this](int) { remaining = settings.duration; });
}

void DamageEdge::OnDestroy() {
    // The listener captures this component, so it is taken off before the component goes, unless
    // the player has already gone.
    if (auto* p = player.Get()) p->OnLivesLost().Remove(listener);
}

void DamageEdge::Update() { remaining = std::max(0.0f, remaining - Time().DeltaTime()); }

void DamageEdge::Draw(engine::Canvas& canvas) {
    if (remaining <= 0 || settings.duration <= 0) return;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    const float t = w * THICKNESS;
    canvas.PushOpacity(std::clamp(remaining / settings.duration, 0.0f, 1.0f));
    // A solid outer band and a softer inner one.
    for (const auto& [inset, alpha] : {std::pair{0.0f, 0.9f}, std::pair{t, 0.35f}}) {
        const engine::Color c = COLOUR.WithAlpha(alpha);
        // Top and bottom bars take the corners and the side bars fit between them, so no
        // translucent corner is painted twice.
        canvas.FillRect({inset, inset, w - 2 * inset, t}, c);
        canvas.FillRect({inset, h - inset - t, w - 2 * inset, t}, c);
        canvas.FillRect({inset, inset + t, t, h - 2 * inset - 2 * t}, c);
        canvas.FillRect({w - inset - t, inset + t, t, h - 2 * inset - 2 * t}, c);
    }
    canvas.PopOpacity();
}

} // namespace earshot
