/*
 * Each query walks from the object to the root through its enabled groups, the object's own
 * included, and caches nothing, so a change takes effect on the next call.
 */
#include "engine/ui/OverlayGroup.h"

namespace engine {

float OverlayGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (auto* g : o->GetComponents<OverlayGroup>()) {
            // Alpha 0.5 inside 0.5 gives 0.25; with no enabled group the result stays 1.
            if (g->Enabled()) a *= g->alpha_;
        }
    }
    return a;
}

bool OverlayGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (auto* g : o->GetComponents<OverlayGroup>()) {
            if (g->Enabled() && !g->interactable_) return false;
        }
    }
    return true;
}

bool OverlayGroup::AllowsHits(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (auto* g : o->GetComponents<OverlayGroup>()) {
            if (g->Enabled() && !g->blocksInput_) return false;
        }
    }
    return true;
}

} // namespace engine
