/*
 * Keeps one process-wide list of enabled renderers and picks a world's drawing order from it.
 * OnEnable appends and OnDisable removes, while LiveInOrder filters by world and sorts a fresh
 * vector, leaving the list itself in enabling order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Weak.h"

namespace engine {

namespace {
// Live renderers in the order they went live; the creation order breaks sort-order ties.
std::vector<Weak<Renderer>>& Registry() {
    static std::vector<Weak<Renderer>> list;
    return list;
}
} // namespace

void Renderer::SetLayer(int layer) {
    assert(layer >= 0 && layer < kLayers && "Renderer::SetLayer takes a layer from 0 to 31");
    layer_ = layer;
}

void Renderer::OnEnable() { Registry().emplace_back(this); }

void Renderer::OnDisable() {
    // Entries whose renderer is gone are swept out in the same pass.
    std::erase_if(Registry(), [this](const Weak<Renderer>& w) { return !w || w.Get() == this; });
}

void Renderer::SetVisibleInChildren(SceneObject& object, bool visible) {
    for (auto* r : object.GetComponentsInChildren<Renderer>(true)) r->SetEnabled(visible);
}

std::vector<Renderer*> Renderer::LiveInOrder(const World& world) {
    std::vector<Renderer*> out;
    for (auto& w : Registry()) {
        Renderer* r = w.Get();
        if (r && &r->GetWorld() == &world && r->IsActiveAndEnabled()) out.push_back(r);
    }
    // The sort must be stable to keep list order among equals: A, B, C with orders 1, 0, 1 come
    // out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) { return a->sortOrder_ < b->sortOrder_; });
    return out;
}

} // namespace engine
