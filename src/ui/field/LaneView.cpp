/*
 * Draws each named lane from the positions of its object's first two children, read anew on every
 * call, so moved markers take effect at the next drawing. Draw works out the points in world
 * space, and Line projects and strokes them.
 */
#include "ui/field/LaneView.h"

#include "enemies/EnemyManager.h"
#include "engine/scene/World.h"

namespace earshot {
namespace {
const engine::Color EDGE{0.42f, 0.46f, 0.62f, 1};
const engine::Color CENTRE{0.30f, 0.33f, 0.45f, 1};
constexpr int RUNGS = 8;
constexpr int DASHES = 14;

void Line(engine::Canvas& c, engine::Vec3 a, engine::Vec3 b, engine::Color colour, float thickness) {
    const auto pa = c.View().Project(a);
    const auto pb = c.View().Project(b);
    // A segment with one end out of view is dropped whole rather than clipped.
    if (pa.visible && pb.visible) c.DrawLine(pa.point, pb.point, colour, thickness);
}
} // namespace

void LaneView::Draw(engine::Canvas& canvas) {
    for (const char* name : EnemyManager::LANE_OBJECT_NAMES) {
        const engine::SceneObject* lane = GetWorld().Find(name);
        if (!lane || lane->Children().size() < 2) continue;
        const engine::Vec3 spawn = lane->Children()[0]->Position();
        const engine::Vec3 end = lane->Children()[1]->Position();
        const engine::Vec3 along = (spawn - end).Normalized();
        // A quarter turn in the ground plane: along (0, 0, 1) and width 2.4 give (1.2, 0, 0), half
        // a lane.
        const engine::Vec3 side = engine::Vec3{along.z, 0, -along.x} * (settings.laneWidth * 0.5f);
        Line(canvas, end - side, spawn - side, EDGE, 3);
        Line(canvas, end + side, spawn + side, EDGE, 3);
        // Inclusive, so nine rungs close the lane at both ends.
        for (int i = 0; i <= RUNGS; ++i) {
            const engine::Vec3 p = engine::Vec3::Lerp(end, spawn, static_cast<float>(i) / RUNGS);
            Line(canvas, p - side, p + side, CENTRE, 1);
        }
        for (int i = 0; i < DASHES; i += 2) {
            Line(canvas, engine::Vec3::Lerp(end, spawn, static_cast<float>(i) / DASHES),
                 engine::Vec3::Lerp(end, spawn, static_cast<float>(i + 1) / DASHES), CENTRE, 2);
        }
    }
}

} // namespace earshot
