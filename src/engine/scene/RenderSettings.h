#pragma once
#include "engine/draw/Color.h"

namespace engine {

enum class FogMode { Linear };

// Scene-wide drawing settings: the fog that fades far lanes into the environment's colour.
struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};

    // How much of the fog colour covers a point at this distance: 0 before the start, 1 past the end.
    float FogAmount(float distance) const;
};

} // namespace engine
