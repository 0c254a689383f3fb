/*
 * Projects a world point by building camera axes from forward, measuring the point along them,
 * then scaling around the screen centre.
 */
#include "engine/draw/Projection.h"

#include <cmath>

namespace engine {

namespace {
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

Projected Projection::Project(Vec3 world) const {
    Vec3 f = forward.Normalized();
    if (f.SquaredLength() == 0) f = {0, 0, 1};
    // World up is y; a camera looking straight up or down takes z as its up instead.
    Vec3 up{0, 1, 0};
    // Near vertical, f and up are almost parallel, and their cross product would be too short to
    // give a dependable right axis.
    if (std::fabs(Dot(f, up)) > 0.999f) up = {0, 0, 1};
    Vec3 right = Cross(up, f).Normalized();
    Vec3 camUp = Cross(f, right);
    Vec3 d = world - eye;
    float x = Dot(d, right), y = Dot(d, camUp), z = Dot(d, f);

    Projected p;
    if (orthographicHalfHeight > 0) {
        // Depth doesn't affect this scale: a half-height of 5 on 960 pixels gives 96 pixels per
        // unit.
        p.pixelsPerUnit = height / (2 * orthographicHalfHeight);
        p.visible = true;
    } else {
        if (z <= 1e-4f) return p;
        // Dividing by 360 yields half the angle in radians: 60 degrees at height 960 gives about
        // 831, so 83 pixels per unit at z = 10.
        float focal = (height / 2) / std::tan(verticalFovDegrees * 3.14159265f / 360.0f);
        p.pixelsPerUnit = focal / z;
        p.visible = true;
    }
    p.point = {width / 2 + x * p.pixelsPerUnit, height / 2 - y * p.pixelsPerUnit};
    return p;
}

} // namespace engine
