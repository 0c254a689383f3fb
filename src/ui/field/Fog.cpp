#include "ui/field/Fog.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace earshot {

void Fog::SetupFog(std::string_view color) {
    if (auto parsed = engine::ParseHtmlColor(color)) fogColor = *parsed;
    Apply();
}

void Fog::SetupFog(std::string_view color, float distance) {
    fogDistance = distance;
    SetupFog(color);
}

void Fog::EnableFog() { GetWorld().Render().fog = true; }
// Switched off, the fog no longer gives a camera that is still to come its colour either.
void Fog::DisableFog() {
    GetWorld().Render().fog = false;
    backgroundPending = false;
}

void Fog::Apply() {
    auto& render = GetWorld().Render();
    render.fog = true;
    render.fogMode = engine::FogMode::Linear;
    render.fogEndDistance = fogDistance;
    // The smaller of 0 and end - 5: from the camera on for every distance of 5 or more.
    render.fogStartDistance = std::min(0.0f, fogDistance - FOG_FADE_DISTANCE);
    render.fogColor = fogColor;
    backgroundPending = !ApplyBackground();
}

bool Fog::ApplyBackground() {
    auto* camera = engine::Camera::Main(GetWorld());
    if (camera) camera->SetBackgroundColor(fogColor);
    return camera != nullptr;
}

void Fog::Start() {
    if (backgroundPending) backgroundPending = !ApplyBackground();
}

} // namespace earshot
