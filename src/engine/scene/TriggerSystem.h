#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Weak.h"

namespace engine {

class World;
class Component;
class TriggerVolume;

// Finds new overlaps between live trigger volumes (frame step 7). A busy field has a few dozen
// volumes, most of them far apart along the field's long axis, so the step sorts them along the
// axis on which they spread the most and tests only the pairs whose extents meet on it. New
// overlaps are reported in the order of the volumes' registration (the earlier volume of a pair
// first, pairs of an earlier volume first), whatever their places on the field, so a spell that
// meets two enemies in one frame strikes the same one as ever. Pairs whose layers do not meet
// (see TriggerVolume) are passed over before any test. The field moves little from one frame to
// the next, so the sweep starts from the last frame's order and an insertion sort puts it right
// in about one pass. Nothing is allocated once the working lists have grown to the field's size.
class TriggerSystem {
public:
    void Register(TriggerVolume& volume);
    void Forget(Component& component);
    void Step(World& world);
    size_t OverlapCount() const { return overlaps_.size(); }

private:
    using Pair = std::pair<TriggerVolume*, TriggerVolume*>;   // lower address first
    struct Extent {
        float low, high;   // along the sweep axis
        Vec3 box[2];       // the box around the volume, lowest and highest corner
        uint32_t index;    // into volumes_
        uint32_t layers, meets;
    };
    // Volumes of the same layers and the same layers met, as places in sweep_, in its order.
    struct Group {
        uint32_t layers = 0, meets = 0;
        std::vector<uint32_t> members;
    };
    static constexpr size_t kMaxGroups = 8;

    // Adds the pair to found_ if its layers meet and the two overlap.
    void Consider(const Extent& e, const Extent& f);
    void SweepGroup(const std::vector<uint32_t>& group);
    void SweepGroups(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

    std::vector<TriggerVolume*> volumes_;
    std::vector<Pair> overlaps_;   // sorted, for the look-up of each overlap found

    // Working lists of one step, kept to spare their allocations.
    std::vector<char> active_;
    std::vector<Vec3> centers_;
    std::vector<Extent> sweep_;
    std::vector<Group> groups_;
    // The volumes (indexes into volumes_) in the last sweep's order, those left out of it last;
    // empty after a volume came or went, and then rebuilt in registration order.
    std::vector<uint32_t> order_;
    int orderAxis_ = -1;   // the sweep axis order_ was sorted on
    std::vector<std::pair<uint32_t, uint32_t>> found_;   // registration indexes, lower first
    std::vector<Pair> now_;
    std::vector<std::pair<Weak<TriggerVolume>, Weak<TriggerVolume>>> entered_;
    std::vector<Weak<Component>> targets_;
};

} // namespace engine
