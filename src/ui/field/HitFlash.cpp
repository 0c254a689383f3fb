/*
 * Ages the burst in Update and turns that age into radius and opacity in Draw; once the age
 * reaches the duration, the whole object is destroyed.
 */
#include "ui/field/HitFlash.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"

namespace earshot {

void HitFlash::Update() {
    elapsed += Time().DeltaTime();
    if (elapsed >= settings.duration) GetWorld().Destroy(Object());
}

void HitFlash::Draw(engine::Canvas& canvas) {
    const auto p = canvas.View().Project(Object().Position() + engine::Vec3{0, settings.size * 0.25f, 0});
    if (!p.visible) return;
    const float t = std::clamp(elapsed / settings.duration, 0.0f, 1.0f);
    // At size 2 the radius grows from 0.4 world units at the start to 1 at the end.
    const float radius = settings.size * 0.5f * (0.4f + 0.6f * t) * p.pixelsPerUnit;
    canvas.PushOpacity(1.0f - t);
    canvas.FillCircle(p.point, radius * 0.5f, settings.colour.WithAlpha(0.5f));
    canvas.DrawCircle(p.point, radius, settings.colour, std::max(2.0f, radius * 0.15f));
    canvas.PopOpacity();
}

} // namespace earshot
