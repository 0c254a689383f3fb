/*
 * Keeps a process-wide list of enabled cameras and builds the projection that a camera draws with.
 * Cameras join the list in OnEnable and leave it in OnDisable; Main searches it in the order they
 * were enabled.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Weak.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::vector<Weak<Camera>>& Registry() {
    static std::vector<Weak<Camera>> list;
    return list;
}
} // namespace

void Camera::OnEnable() { Registry().emplace_back(this); }
void Camera::OnDisable() {
    // Also sweeps out entries whose camera is already gone.
    std::erase_if(Registry(), [this](const Weak<Camera>& w) { return !w || w.Get() == this; });
}

Projection Camera::MakeProjection(float width, float height) const {
    Projection p;
    p.eye = Object().Position();
    p.forward = Object().Forward();
    p.verticalFovDegrees = fov_;
    p.orthographicHalfHeight = orthoHalfHeight_;
    p.width = width;
    p.height = height;
    return p;
}

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (auto& w : Registry()) {
        Camera* c = w.Get();
        // The list is shared by all worlds, so cameras of other worlds are skipped.
        if (!c || &c->GetWorld() != &world || !c->IsActiveAndEnabled()) continue;
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
