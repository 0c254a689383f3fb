/*
 * Draws an enemy from flat canvas shapes and spawns a burst object for each hit. Awake hooks the
 * hit events of an Elemental on the same object, and those handlers call Flash. Draw works
 * independently of them: it projects the object's position once and derives its measures from one
 * half size in pixels, so outline, crown and stripes keep their proportions at any distance.
 */
#include "ui/field/EnemyView.h"

#include "enemies/Boss.h"
#include "enemies/Elemental.h"
#include "engine/scene/World.h"
#include "ui/field/HitFlash.h"

namespace earshot {

void EnemyView::Awake() {
    SetSortOrder(10);
    // An object without an Elemental gets no handlers, and so no flashes.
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
    // An enemy of size 1 gets a white burst 2.2 units wide for a good hit and a grey one of 1.5
    // for a bad hit.
    s.size = settings.size * (good ? 2.2f : 1.5f);
    flash.AddComponent<HitFlash>(s);
}

void EnemyView::Draw(engine::Canvas& canvas) {
    // The position is where the enemy stands; raising the centre by half the size puts the shape
    // on top of that point.
    const auto p = canvas.View().Project(Object().Position() + engine::Vec3{0, settings.size * 0.5f, 0});
    if (!p.visible) return;
    const float half = settings.size * 0.5f * p.pixelsPerUnit;
    const engine::Color rim{settings.colour.r * 0.6f, settings.colour.g * 0.6f, settings.colour.b * 0.6f, 1};
    // The outline thickens with the shape, 6 pixels at a half size of 50, but stays at least 1
    // pixel when far away.
    const float line = std::max(1.0f, half * 0.12f);
    if (settings.shape == Shape::Orb) {
        canvas.FillCircle(p.point, half, settings.colour);
        canvas.DrawCircle(p.point, half, rim, line);
    } else if (settings.shape == Shape::Friend) {
        // A round pot with a spout and a handle: nothing hostile is drawn this way.
        canvas.FillCircle(p.point, half * 0.8f, settings.colour);
        canvas.DrawLine({p.point.x + half * 0.6f, p.point.y}, {p.point.x + half * 1.2f, p.point.y - half * 0.5f}, settings.colour, line * 2);
        canvas.DrawCircle({p.point.x - half * 0.9f, p.point.y}, half * 0.35f, settings.colour, line);
        canvas.FillRect({p.point.x - half * 0.25f, p.point.y - half * 1.05f, half * 0.5f, half * 0.3f}, rim);
    } else if (settings.shape == Shape::Crown) {
        canvas.FillCircle(p.point, half, settings.colour);
        canvas.DrawCircle(p.point, half, rim, line);
        for (int i = -1; i <= 1; ++i) {
            // Spikes are centred at -0.5, 0 and 0.5 of the half size with feet 0.25 to either
            // side, so neighbours share a foot and the crown is unbroken.
            const engine::Vec2 tip{p.point.x + i * half * 0.5f, p.point.y - half * 1.45f};
            canvas.DrawLine({tip.x - half * 0.25f, p.point.y - half * 0.95f}, tip, rim, line * 1.5f);
            canvas.DrawLine({tip.x + half * 0.25f, p.point.y - half * 0.95f}, tip, rim, line * 1.5f);
        }
        // While it can be struck, a bright ring says "now".
        if (auto* boss = GetComponent<Boss>(); boss && boss->Vulnerable())
            canvas.DrawCircle(p.point, half * 1.25f, engine::Color{1, 1, 0.6f, 1}, line * 2.5f);
    } else {
        const engine::Rect r{p.point.x - half, p.point.y - half, half * 2, half * 2};
        canvas.FillRect(r, settings.colour);
        canvas.DrawRect(r, rim, line);
    }
    if (settings.striped) {
        // Two dark bands across the shape mark a trickster.
        for (float y : {-0.3f, 0.3f}) {
            // Drawn last, so the bands lie over the fill of whichever shape was chosen.
            canvas.DrawLine({p.point.x - half * 0.9f, p.point.y + y * half}, {p.point.x + half * 0.9f, p.point.y + y * half}, rim,
                            line * 2);
        }
    }
}

} // namespace earshot
