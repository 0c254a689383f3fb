#pragma once
// The game scene's distance fog and the camera's background in one colour, so enemies emerge from a
// uniform haze at the level's distance. The game scene controller sets it up once per run from the
// level's FogColor and FogDistance; the fog thickens linearly from the camera to that distance.
#include <string_view>

#include "engine/draw/Color.h"
#include "engine/scene/Component.h"

namespace earshot {

class Fog : public engine::ComponentOf<Fog> {
public:
    static constexpr float FOG_FADE_DISTANCE = 5.0f;

    Fog() = default;
    Fog(engine::Color color, float distance) : fogDistance(distance), fogColor(color) {}

    // A colour text that is no HTML colour ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa") keeps the
    // colour set before; the fog is applied in either case.
    void SetupFog(std::string_view color);
    void SetupFog(std::string_view color, float distance);
    void EnableFog();
    void DisableFog();

    float FogDistance() const { return fogDistance; }
    engine::Color FogColor() const { return fogColor; }

protected:
    // A camera that was not yet live when the fog was set up (the scene still being built) gets its
    // background here, before the first frame.
    void Start() override;

private:
    void Apply();
    bool ApplyBackground();

    float fogDistance = 25.0f;
    engine::Color fogColor{0.32f, 0.345f, 0.45f, 1};
    bool backgroundPending = false;
};

} // namespace earshot
