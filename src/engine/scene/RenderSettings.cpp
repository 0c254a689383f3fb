/*
 * Gives the linear fog cover for a distance.
 */
#include "engine/scene/RenderSettings.h"

#include <algorithm>

namespace engine {

float RenderSettings::FogAmount(float distance) const {
    if (!fog) return 0;
    // An empty or reversed range becomes a hard step, which also avoids dividing by zero.
    if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 1.0f : 0.0f;
    return std::clamp((distance - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
}

} // namespace engine
