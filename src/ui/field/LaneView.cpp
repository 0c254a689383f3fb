/*
 * Draws the lanes as lines laid out in world space and projected one by one, so the perspective
 * comes from the camera. Follow listens to a caster and remembers the lane of its latest cast,
 * which Draw picks out in the high-contrast look.
 */
#include "ui/field/LaneView.h"

#include "engine/scene/World.h"
#include "player/Spellcaster.h"

namespace earshot {
namespace {
const engine::Color EDGE{0.42f, 0.46f, 0.62f, 1};
const engine::Color CENTRE{0.30f, 0.33f, 0.45f, 1};
const engine::Color HIGH_CONTRAST_EDGE{1, 1, 1, 1};
const engine::Color HIGH_CONTRAST_CENTRE{0.6f, 0.6f, 0.6f, 1};
const engine::Color MARKED{1, 0.86f, 0, 1};
constexpr int RUNGS = 8;
constexpr int DASHES = 14;

void Line(engine::Canvas& c, engine::Vec3 a, engine::Vec3 b, engine::Color colour, float thickness) {
    const auto pa = c.View().Project(a);
    const auto pb = c.View().Project(b);
    // A line with either end out of view is dropped whole, not clipped.
    if (pa.visible && pb.visible) c.DrawLine(pa.point, pb.point, colour, thickness);
}
} // namespace

void LaneView::Follow(Spellcaster& c) {
    caster = &c;
    castListener = c.OnSpellCast().Add([this](Element, Lane lane) {
        marked = lane;
        hasMarked = true;
    });
}

void LaneView::OnDestroy() {
    // The listener captures this component, so it must come off while the caster still exists.
    if (auto* c = caster.Get()) c->OnSpellCast().Remove(castListener);
}

void LaneView::Draw(engine::Canvas& canvas) {
    const bool hc = settings.highContrast;
    for (const Lane laneId : {Lane::Left, Lane::Middle, Lane::Right}) {
        const engine::Vec3 spawn = settings.lanes.GetSpawnPosition(laneId);
        const engine::Vec3 end = settings.lanes.GetEndPosition(laneId);
        const engine::Vec3 along = (spawn - end).Normalized();
        // Turns the lane's direction a quarter on the ground and scales it to half the width: a
        // lane along z with width 2.4 gets a side of 1.2 along x.
        const engine::Vec3 side = engine::Vec3{along.z, 0, -along.x} * (settings.laneWidth * 0.5f);
        // The mark has no timeout; it stays until a cast into another lane moves it.
        const bool isMarked = hc && hasMarked && marked == laneId;
        const engine::Color edge = isMarked ? MARKED : hc ? HIGH_CONTRAST_EDGE : EDGE;
        const engine::Color centre = hc ? HIGH_CONTRAST_CENTRE : CENTRE;
        const float edgeWidth = isMarked ? 8.0f : hc ? 5.0f : 3.0f;
        Line(canvas, end - side, spawn - side, edge, edgeWidth);
        Line(canvas, end + side, spawn + side, edge, edgeWidth);
        // Both ends are included, so 8 steps give 9 rungs.
        for (int i = 0; i <= RUNGS; ++i) {
            const engine::Vec3 p = engine::Vec3::Lerp(end, spawn, static_cast<float>(i) / RUNGS);
            Line(canvas, p - side, p + side, centre, 1);
        }
        // Stepping by two draws every other fourteenth: 7 dashes, the first starting at the lane's
        // end and the last stopping one gap short of the spawn point.
        for (int i = 0; i < DASHES; i += 2) {
            Line(canvas, engine::Vec3::Lerp(end, spawn, static_cast<float>(i) / DASHES),
                 engine::Vec3::Lerp(end, spawn, static_cast<float>(i + 1) / DASHES), centre, 2);
        }
    }
}

} // namespace earshot
