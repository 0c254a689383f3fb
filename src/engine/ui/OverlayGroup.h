#pragma once
// A group over a UI subtree: its opacity multiplies into everything drawn beneath it, it can let
// pointers and touches through (blocksInput false: nothing beneath can be hit) and it can make every
// control beneath it unusable (interactable false). Groups nest: opacities multiply, and any group
// on the way up that blocks nothing or forbids interaction wins.
#include "engine/scene/Component.h"

namespace engine {

class OverlayGroup : public ComponentOf<OverlayGroup> {
public:
    OverlayGroup() = default;
    explicit OverlayGroup(float alpha) : alpha_(alpha) {}

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool BlocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool blocks) { blocksInput_ = blocks; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // The product of the live groups' opacities from this object up.
    static float EffectiveAlpha(const SceneObject& object);
    // False when a live group on the way up is not interactable.
    static bool AllowsInteraction(const SceneObject& object);
    // False when a live group on the way up lets input through (its subtree cannot be hit).
    static bool AllowsHits(const SceneObject& object);

private:
    float alpha_ = 1;
    bool blocksInput_ = true;
    bool interactable_ = true;
};

} // namespace engine
