#pragma once
#include <array>
#include <cstddef>

#include "core/Lane.h"
#include "engine/math/Vec3.h"

namespace earshot {

// Where each lane starts (far away, where enemies appear) and ends (at the player): a value built
// from the combat data when the game scene is set up and handed to whoever walks or flies along
// the lanes (enemies, spells, the spellcaster) and to the lanes' picture.
class LaneGeometry {
public:
    struct Points {
        engine::Vec3 spawn;
        engine::Vec3 end;
    };

    LaneGeometry() = default;
    // The points of the left, middle and right lane, in that order.
    explicit LaneGeometry(const std::array<Points, 3>& byLane) : points(byLane) {}

    engine::Vec3 GetSpawnPosition(Lane lane) const { return points[Index(lane)].spawn; }
    engine::Vec3 GetEndPosition(Lane lane) const { return points[Index(lane)].end; }

private:
    static std::size_t Index(Lane lane) { return static_cast<std::size_t>(lane); }

    std::array<Points, 3> points{};
};

} // namespace earshot
