/*
 * Draws a flying spell as two overlaid lines and a round head: a thin, faint line over the full
 * length, then a thicker one over the front half. The direction comes from the Spell on the same
 * object, without which nothing is drawn.
 */
#include "ui/field/SpellStreak.h"

#include <algorithm>

#include "player/Spell.h"

namespace earshot {

void SpellStreak::Draw(engine::Canvas& canvas) {
    const Spell* spell = GetComponent<Spell>();
    if (!spell) return;
    const engine::Vec3 head = Object().Position() + engine::Vec3{0, 0.5f, 0};
    const engine::Vec3 heading = (spell->EndPosition() - Object().Position()).Normalized();
    // The heading has unit length, so length 3 puts the tail 3 units behind.
    const engine::Vec3 tail = head - heading * settings.length;
    const auto ph = canvas.View().Project(head);
    const auto pt = canvas.View().Project(tail);
    if (!ph.visible || !pt.visible) return;
    const float width = std::max(2.0f, 0.3f * ph.pixelsPerUnit);
    canvas.DrawLine(pt.point, ph.point, settings.colour.WithAlpha(0.45f), width * 0.5f);
    const auto pm = canvas.View().Project(engine::Vec3::Lerp(tail, head, 0.5f));
    if (pm.visible) canvas.DrawLine(pm.point, ph.point, settings.colour, width);
    canvas.FillCircle(ph.point, width * 0.8f, settings.colour);
}

} // namespace earshot
