#pragma once
#include "core/Lane.h"
#include "engine/math/Vec3.h"

namespace earshot {

// Where each lane starts (far away, where enemies appear) and ends (at the player). The enemy
// manager reads the lanes from the scene and answers; spells fly along the same lines.
class LaneGeometry {
public:
    virtual ~LaneGeometry() = default;
    virtual engine::Vec3 GetSpawnPosition(Lane lane) = 0;
    virtual engine::Vec3 GetEndPosition(Lane lane) = 0;
};

} // namespace earshot
