#include "engine/scene/TriggerVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TriggerSystem.h"
#include "engine/scene/World.h"

namespace engine {

TriggerVolume TriggerVolume::Sphere(float r, Vec3 c) {
    TriggerVolume v;
    v.shape = TriggerShape::Sphere;
    v.radius = r;
    v.center = c;
    return v;
}

TriggerVolume TriggerVolume::Box(Vec3 h, Vec3 c) {
    TriggerVolume v;
    v.shape = TriggerShape::Box;
    v.halfExtents = h;
    v.center = c;
    return v;
}

void TriggerVolume::Awake() { GetWorld().Triggers().Register(*this); }

Vec3 TriggerVolume::WorldCenter() const { return Object().Position() + center; }

namespace {
bool SphereBox(Vec3 sc, float r, Vec3 bc, Vec3 h) {
    Vec3 closest{std::clamp(sc.x, bc.x - h.x, bc.x + h.x), std::clamp(sc.y, bc.y - h.y, bc.y + h.y),
                 std::clamp(sc.z, bc.z - h.z, bc.z + h.z)};
    return (closest - sc).SquaredLength() <= r * r;
}

// The overlap test with both centres already known (the step finds each centre once a frame).
bool OverlapsAt(const TriggerVolume& v, Vec3 a, const TriggerVolume& o, Vec3 b) {
    const TriggerShape shape = v.shape;
    const float radius = v.radius;
    const Vec3 halfExtents = v.halfExtents;
    if (shape == TriggerShape::Sphere && o.shape == TriggerShape::Sphere) {
        float r = radius + o.radius;
        return (a - b).SquaredLength() <= r * r;
    }
    if (shape == TriggerShape::Box && o.shape == TriggerShape::Box) {
        return std::fabs(a.x - b.x) <= halfExtents.x + o.halfExtents.x &&
               std::fabs(a.y - b.y) <= halfExtents.y + o.halfExtents.y &&
               std::fabs(a.z - b.z) <= halfExtents.z + o.halfExtents.z;
    }
    if (shape == TriggerShape::Sphere) return SphereBox(a, radius, b, o.halfExtents);
    return SphereBox(b, o.radius, a, halfExtents);
}
} // namespace

bool TriggerVolume::Overlaps(const TriggerVolume& o) const { return OverlapsAt(*this, WorldCenter(), o, o.WorldCenter()); }

void TriggerSystem::Register(TriggerVolume& volume) {
    if (std::find(volumes_.begin(), volumes_.end(), &volume) == volumes_.end()) {
        volumes_.push_back(&volume);
        order_.clear();
    }
}

void TriggerSystem::Forget(Component& component) {
    auto* v = dynamic_cast<TriggerVolume*>(&component);
    if (!v) return;
    if (std::erase(volumes_, v) > 0) order_.clear();
    std::erase_if(overlaps_, [v](auto& p) { return p.first == v || p.second == v; });   // stays sorted
}

namespace {
// How far a volume reaches from its centre along each axis (a negative size, which the exact test
// squares or sums, counts by its magnitude: the sweep may only ever keep too many pairs).
Vec3 Reach(const TriggerVolume& v) {
    if (v.shape == TriggerShape::Sphere) {
        const float r = std::fabs(v.radius);
        return {r, r, r};
    }
    return {std::fabs(v.halfExtents.x), std::fabs(v.halfExtents.y), std::fabs(v.halfExtents.z)};
}
float Along(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
} // namespace

void TriggerSystem::Consider(const Extent& e, const Extent& f) {
    if (!(e.layers & f.meets) || !(f.layers & e.meets)) return;
    // Boxes around the two that do not meet on another axis part the pair at once.
    if (f.box[0].x > e.box[1].x || e.box[0].x > f.box[1].x || f.box[0].y > e.box[1].y ||
        e.box[0].y > f.box[1].y || f.box[0].z > e.box[1].z || e.box[0].z > f.box[1].z) {
        return;
    }
    const uint32_t i = std::min(e.index, f.index), j = std::max(e.index, f.index);
    TriggerVolume* a = volumes_[i];
    TriggerVolume* b = volumes_[j];
    if (&a->Object() == &b->Object() || !OverlapsAt(*a, centers_[i], *b, centers_[j])) return;
    found_.emplace_back(i, j);
}

void TriggerSystem::SweepGroup(const std::vector<uint32_t>& group) {
    for (size_t s = 0; s < group.size(); ++s) {
        const Extent& e = sweep_[group[s]];
        for (size_t t = s + 1; t < group.size() && sweep_[group[t]].low <= e.high; ++t) Consider(e, sweep_[group[t]]);
    }
}

void TriggerSystem::SweepGroups(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // A merge in the sweep's order: each volume meets the other group's volumes that come after it
    // and start before it ends.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] < b[j]) {
            const Extent& e = sweep_[a[i++]];
            for (size_t t = j; t < b.size() && sweep_[b[t]].low <= e.high; ++t) Consider(e, sweep_[b[t]]);
        } else {
            const Extent& e = sweep_[b[j++]];
            for (size_t t = i; t < a.size() && sweep_[a[t]].low <= e.high; ++t) Consider(e, sweep_[a[t]]);
        }
    }
}

void TriggerSystem::Step(World&) {
    // Each volume's state and world centre once: a centre walks the object's parents.
    const size_t n = volumes_.size();
    active_.resize(n);
    centers_.resize(n);
    Vec3 lo{}, hi{};
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        active_[i] = volumes_[i]->IsActiveAndEnabled();
        if (!active_[i]) continue;
        const Vec3 c = volumes_[i]->WorldCenter();
        // A volume thrown to infinity (or NaN) touches nothing, and would upset the sort.
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
            active_[i] = 0;
            continue;
        }
        centers_[i] = c;
        if (!any) lo = hi = c;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        any = true;
    }
    // The axis along which the centres spread the most parts the most pairs.
    const Vec3 spread = hi - lo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;

    const bool fresh = order_.size() != n || axis != orderAxis_;
    if (fresh) {
        order_.resize(n);
        for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
        orderAxis_ = axis;
    }
    sweep_.clear();
    for (const uint32_t i : order_) {
        if (!active_[i]) continue;
        const TriggerVolume& v = *volumes_[i];
        const Vec3 c = centers_[i];
        const Vec3 r = Reach(v);
        // A hair wider than the shape, so that rounding never parts two volumes the exact test
        // below would find touching; the exact test decides.
        const Vec3 pad = Vec3{std::fabs(c.x) + r.x, std::fabs(c.y) + r.y, std::fabs(c.z) + r.z} * 1e-5f + Vec3{1e-6f, 1e-6f, 1e-6f};
        const Vec3 low = c - r - pad, high = c + r + pad;
        sweep_.push_back({Along(low, axis), Along(high, axis), {low, high}, i, v.layers, v.meets});
    }
    // Ordered by the low end, ties by registration: a total order, so where the sort starts from
    // does not change its result. Last frame's order is nearly right already; a field that was
    // shuffled (many volumes placed anew) is sorted from scratch once the insertions pass a bound.
    const auto before = [](const Extent& a, const Extent& b) {
        return a.low < b.low || (a.low == b.low && a.index < b.index);
    };
    if (fresh) std::sort(sweep_.begin(), sweep_.end(), before);
    size_t budget = 4 * sweep_.size();
    for (size_t s = 1; !fresh && s < sweep_.size(); ++s) {
        if (!before(sweep_[s], sweep_[s - 1])) continue;
        const Extent e = sweep_[s];
        size_t t = s;
        for (; t > 0 && before(e, sweep_[t - 1]) && budget > 0; --t, --budget) sweep_[t] = sweep_[t - 1];
        sweep_[t] = e;
        if (budget == 0) {
            std::sort(sweep_.begin(), sweep_.end(), before);
            break;
        }
    }
    {
        size_t k = 0;
        for (const Extent& e : sweep_) order_[k++] = e.index;
        for (size_t i = 0; i < n; ++i) {
            if (!active_[i]) order_[k++] = static_cast<uint32_t>(i);
        }
    }
    found_.clear();
    // The volumes fall into groups of the same layers; only groups that meet are swept against
    // each other, so a crowd of enemies that do not meet one another is never walked pair by pair.
    // Each group keeps the sweep's order, so a group's own sweep, and the merge of two, find the
    // very pairs the sweep of the whole list would.
    size_t groups = 0;
    for (auto& g : groups_) g.members.clear();
    for (size_t s = 0; s < sweep_.size() && groups <= kMaxGroups; ++s) {
        const Extent& e = sweep_[s];
        size_t g = 0;
        while (g < groups && (groups_[g].layers != e.layers || groups_[g].meets != e.meets)) ++g;
        if (g == groups) {
            if (++groups > kMaxGroups) break;
            if (groups_.size() < groups) groups_.emplace_back();
            groups_[g].layers = e.layers;
            groups_[g].meets = e.meets;
        }
        groups_[g].members.push_back(static_cast<uint32_t>(s));
    }
    if (groups > kMaxGroups) {
        // Too many kinds of volume for the groups to pay: the whole list, pair by pair.
        for (size_t s = 0; s < sweep_.size(); ++s) {
            for (size_t t = s + 1; t < sweep_.size() && sweep_[t].low <= sweep_[s].high; ++t) Consider(sweep_[s], sweep_[t]);
        }
    } else {
        for (size_t g = 0; g < groups; ++g) {
            for (size_t h = g; h < groups; ++h) {
                if (!(groups_[g].layers & groups_[h].meets) || !(groups_[h].layers & groups_[g].meets)) continue;
                if (g == h) SweepGroup(groups_[g].members);
                else SweepGroups(groups_[g].members, groups_[h].members);
            }
        }
    }
    // Back into registration order, the order in which every pair used to be tested.
    std::sort(found_.begin(), found_.end());

    now_.clear();
    entered_.clear();
    for (auto [i, j] : found_) {
        TriggerVolume* a = volumes_[i];
        TriggerVolume* b = volumes_[j];
        const Pair key = a < b ? Pair{a, b} : Pair{b, a};
        now_.push_back(key);
        if (!std::binary_search(overlaps_.begin(), overlaps_.end(), key)) entered_.emplace_back(a, b);
    }
    std::sort(now_.begin(), now_.end());
    overlaps_.swap(now_);

    // A reaction may add or remove volumes and components (a struck spell switches its volume off,
    // a dying enemy makes room): what it removed is skipped, through the weak references.
    auto notify = [this](TriggerVolume* self, TriggerVolume* other) {
        targets_.clear();
        for (auto& c : self->Object().Components()) targets_.emplace_back(c.get());
        for (size_t k = 0; k < targets_.size(); ++k) {
            Component* c = targets_[k].Get();
            if (c && c->IsActiveAndEnabled() && other->IsActiveAndEnabled()) c->OnTriggerEnterFromSystem(*other);
        }
    };
    for (auto& [wa, wb] : entered_) {
        TriggerVolume* a = wa.Get();
        TriggerVolume* b = wb.Get();
        if (!a || !b) continue;
        notify(a, b);
        notify(b, a);
    }
}

} // namespace engine
