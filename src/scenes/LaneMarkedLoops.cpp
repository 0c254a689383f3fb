/*
 * Pairs a lane sound's plain loop with the left and right marked clips found under names derived
 * from it.
 */
#include "scenes/LaneMarkedLoops.h"

#include "core/LaneMarkNames.h"
#include "scenes/SfxLibrary.h"

namespace earshot {

LaneLoops LaneMarkedLoops(SfxLibrary& sfx, LaneLoops::Clip plain, const std::string& plainName, std::string_view usedBy) {
    LaneLoops loops;
    if (!plain) return loops;   // no loop, nothing to mark
    const std::string what = std::string(usedBy) + ", its lane mark";
    // From here on plain has been moved from; the lookups use only plainName.
    loops.plain = std::move(plain);
    loops.left = sfx.Get(LaneMarkedName(plainName, Lane::Left), what);
    loops.right = sfx.Get(LaneMarkedName(plainName, Lane::Right), what);
    return loops;
}

} // namespace earshot
