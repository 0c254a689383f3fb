#pragma once
// A trigger volume: a sphere or a box around its object that reports new overlaps with other
// volumes. Disabling the component switches it off (a dying enemy lets spells pass). Overlaps are
// checked once per frame, after Update and routines moved things; each new overlap calls
// OnTriggerEnter once on every live component of both objects, and again only after the two
// volumes have been apart (or one was switched off) for at least one check.
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class TriggerShape { Sphere, Box };

class TriggerVolume : public ComponentOf<TriggerVolume> {
public:
    TriggerVolume() = default;
    static TriggerVolume Sphere(float radius, Vec3 center = {});
    static TriggerVolume Box(Vec3 halfExtents, Vec3 center = {});

    TriggerShape shape = TriggerShape::Sphere;
    float radius = 0.5f;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Vec3 center{};   // offset from the object's position
    // The layers the volume is on and the layers it meets, as bit sets: two volumes are tested
    // only when each is on a layer the other meets. By default every volume is on layer 1 and
    // meets every layer, so everything meets everything.
    uint32_t layers = 1;
    uint32_t meets = ~0u;

    Vec3 WorldCenter() const;
    bool Overlaps(const TriggerVolume& other) const;

protected:
    void Awake() override;
};

} // namespace engine
