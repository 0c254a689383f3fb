#pragma once
#include <utility>
#include <vector>

namespace engine {

class World;
class Component;
class TriggerVolume;

// Finds new overlaps between live trigger volumes (frame step 7). The game has a few dozen volumes
// at most, so every pair is tested.
class TriggerSystem {
public:
    void Register(TriggerVolume& volume);
    void Forget(Component& component);
    void Step(World& world);
    size_t OverlapCount() const { return overlaps_.size(); }

private:
    std::vector<TriggerVolume*> volumes_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> overlaps_;
};

} // namespace engine
