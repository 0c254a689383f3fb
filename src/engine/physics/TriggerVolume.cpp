/*
 * Remembers which pairs of volumes overlapped in the last step and tells both objects' components
 * when a pair is new. Awake puts a volume on the list; Step tests the active ones, compares the
 * result with the remembered pairs and then notifies. The lists hold plain pointers, so Forget
 * must run before a volume goes away.
 */
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriggerSystem.h"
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

// Adds the offset as it is, without the object's rotation or scale.
Vec3 TriggerVolume::WorldCenter() const { return Object().Position() + center; }

namespace {
bool SphereBox(Vec3 sc, float r, Vec3 bc, Vec3 h) {
    // Clamping the sphere's centre into the box gives the box's nearest point: centre x 5 against
    // a box from -2 to 2 gives 2, so radius 3 just touches. Half extents must not be negative, as
    // std::clamp needs low <= high.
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
    // Here v is the box and o the sphere, so the arguments swap.
    return SphereBox(b, o.radius, a, halfExtents);
}
} // namespace

bool TriggerVolume::Overlaps(const TriggerVolume& o) const { return OverlapsAt(*this, WorldCenter(), o, o.WorldCenter()); }

void TriggerSystem::Register(TriggerVolume& volume) {
    if (std::find(volumes_.begin(), volumes_.end(), &volume) == volumes_.end()) volumes_.push_back(&volume);
}

void TriggerSystem::Forget(Component& component) {
    // The cast needs a whole TriggerVolume: called from the base class's destructor it would give
    // null and leave the pointers listed.
    auto* v = dynamic_cast<TriggerVolume*>(&component);
    if (!v) return;
    std::erase(volumes_, v);
    std::erase_if(overlaps_, [v](auto& p) { return p.first == v || p.second == v; });
}

void TriggerSystem::Step(World&) {
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> now;
    std::vector<std::pair<Weak<TriggerVolume>, Weak<TriggerVolume>>> entered;
    // Each volume's state and world centre once: a centre walks the object's parents, and every
    // pair is tested, so finding it per pair cost most of a busy field's frame.
    // Main thread only; kept between steps to spare the allocations.
    static std::vector<char> active;
    static std::vector<Vec3> centers;
    const size_t n = volumes_.size();
    active.resize(n);
    centers.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // An inactive volume drops out of the new pairs, so enabling it again while still
        // overlapping counts as a fresh entry.
        active[i] = volumes_[i]->IsActiveAndEnabled();
        if (active[i]) centers[i] = volumes_[i]->WorldCenter();
    }
    for (size_t i = 0; i < n; ++i) {
        TriggerVolume* a = volumes_[i];
        if (!active[i]) continue;
        for (size_t j = i + 1; j < n; ++j) {
            TriggerVolume* b = volumes_[j];
            if (!active[j] || &a->Object() == &b->Object() || !OverlapsAt(*a, centers[i], *b, centers[j])) continue;
            // Ordered by address, so a pair matches its remembered key even if list order has
            // changed.
            auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
            now.push_back(key);
            if (std::find(overlaps_.begin(), overlaps_.end(), key) == overlaps_.end()) entered.emplace_back(a, b);
        }
    }
    // Replaced before the callbacks run, so that a Forget during one erases from the current list.
    overlaps_ = std::move(now);
    auto notify = [](TriggerVolume* self, TriggerVolume* other) {
        // Weak copies, because a callback may add or remove components while this loop runs.
        std::vector<Weak<Component>> targets;
        for (auto& c : self->Object().Components()) targets.emplace_back(c.get());
        for (auto& w : targets) {
            Component* c = w.Get();
            if (c && c->IsActiveAndEnabled() && other->IsActiveAndEnabled()) c->OnTriggerEnterFromSystem(*other);
        }
    };
    for (auto& [wa, wb] : entered) {
        TriggerVolume* a = wa.Get();
        TriggerVolume* b = wb.Get();
        // An earlier callback may have destroyed either volume.
        if (!a || !b) continue;
        notify(a, b);
        notify(b, a);
    }
}

} // namespace engine
