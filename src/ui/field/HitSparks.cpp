/*
 * Draws a burst from its age alone: Update adds up game time, and Draw derives spread, dot size
 * and opacity from the elapsed share of the duration.
 */
#include "ui/field/HitSparks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"

namespace earshot {

void HitSparks::Update() {
    elapsed += Time().DeltaTime();
    // Destroys the whole object and not just this component, so a burst needs an object of its
    // own.
    if (elapsed >= settings.duration) GetWorld().Destroy(Object());
}

void HitSparks::Draw(engine::Canvas& canvas) {
    const auto p = canvas.View().Project(Object().Position());
    if (!p.visible) return;
    const float t = std::clamp(elapsed / settings.duration, 0.0f, 1.0f);
    const float unit = settings.size * p.pixelsPerUnit;
    // The fade starts slowly: opacity is still 0.75 at half time.
    canvas.PushOpacity(1.0f - t * t);
    if (settings.kind == Kind::Sparks) {
        // Out fast, then slowing: the distance eases out over the burst.
        const float reach = unit * (0.3f + 0.9f * (1 - (1 - t) * (1 - t)));
        const float dot = std::max(2.0f, unit * 0.09f * (1 - 0.6f * t));
        for (int i = 0; i < SPARKS; ++i) {
            // Odd sparks are pushed on by half a step, giving 0, 45, 60 and 105 degrees for the
            // first four, so the ring looks less regular.
            const float a = 2 * std::numbers::pi_v<float> * (i + 0.5f * (i % 2)) / SPARKS;
            const float r = reach * (i % 3 == 0 ? 1.0f : 0.75f);
            canvas.FillCircle({p.point.x + std::cos(a) * r, p.point.y - std::sin(a) * r}, dot, settings.colour);
        }
    } else {
        const float swell = unit * (0.25f + 0.35f * t);
        for (int i = 0; i < PUFFS; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * i / PUFFS;
            // The ring of puffs is flattened to 0.6 of its height and drifts upward as it ages.
            canvas.FillCircle({p.point.x + std::cos(a) * swell, p.point.y - std::sin(a) * swell * 0.6f - unit * 0.2f * t},
                              unit * (0.2f + 0.15f * t), settings.colour.WithAlpha(0.6f));
        }
    }
    canvas.PopOpacity();
}

} // namespace earshot
