#pragma once
// Maps world positions (x right, y up, z away from the player) to screen pixels for one camera.
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Projected {
    Vec2 point;              // screen pixels, y down
    float pixelsPerUnit = 0; // how large one world unit looks at that depth
    bool visible = false;    // false behind the camera
};

struct Projection {
    Vec3 eye{0, 0, 0};
    Vec3 forward{0, 0, 1};
    float verticalFovDegrees = 60;
    float orthographicHalfHeight = 0;  // > 0: orthographic, this many world units above the centre
    float width = 540, height = 960;   // target size in pixels

    Projected Project(Vec3 world) const;
};

} // namespace engine
