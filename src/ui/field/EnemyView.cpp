#include "ui/field/EnemyView.h"

#include "enemies/Elemental.h"
#include "engine/scene/World.h"
#include "ui/field/HitFlash.h"

namespace earshot {

void EnemyView::Awake() {
    SetSortOrder(10);
    if (auto* elemental = GetComponent<Elemental>()) {
        elemental->OnGoodHit().Add([this] { Flash(true); });
        elemental->OnBadHit().Add([this] { Flash(false); });
    }
}

void EnemyView::Flash(bool good) {
    // Its own object: a killing hit hides the enemy at once, and the flash must still show.
    engine::SceneObject& flash = GetWorld().CreateObject("Hit Flash");
    flash.SetPosition(Object().Position());
    HitFlash::Settings s;
    s.colour = good ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.55f, 0.6f, 1};
    s.size = settings.size * (good ? 2.2f : 1.5f);
    flash.AddComponent<HitFlash>(s);
}

void EnemyView::Draw(engine::Canvas& canvas) {
    const auto p = canvas.View().Project(Object().Position() + engine::Vec3{0, settings.size * 0.5f, 0});
    if (!p.visible) return;
    const float half = settings.size * 0.5f * p.pixelsPerUnit;
    const engine::Color rim{settings.colour.r * 0.6f, settings.colour.g * 0.6f, settings.colour.b * 0.6f, 1};
    if (settings.shape == Shape::Orb) {
        canvas.FillCircle(p.point, half, settings.colour);
        canvas.DrawCircle(p.point, half, rim, std::max(1.0f, half * 0.12f));
    } else {
        const engine::Rect r{p.point.x - half, p.point.y - half, half * 2, half * 2};
        canvas.FillRect(r, settings.colour);
        canvas.DrawRect(r, rim, std::max(1.0f, half * 0.12f));
    }
}

} // namespace earshot
