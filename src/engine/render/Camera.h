#pragma once
// The camera the world is drawn through: it sits at its object's position and looks along the
// object's forward direction. It clears the screen to its background colour and draws the
// renderers whose layer is in its culling mask. The main camera is the live one tagged
// "MainCamera", else the first live camera.
#include <cstdint>

#include "engine/draw/Color.h"
#include "engine/draw/Projection.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

class Camera : public ComponentOf<Camera> {
public:
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1u) != 0; }

    float FieldOfView() const { return fov_; }
    void SetFieldOfView(float degrees) { fov_ = degrees; }
    // > 0 makes the camera orthographic, showing this many world units above and below the centre.
    float OrthographicHalfHeight() const { return orthoHalfHeight_; }
    void SetOrthographicHalfHeight(float h) { orthoHalfHeight_ = h; }

    Projection MakeProjection(float width, float height) const;

    static Camera* Main(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color background_{0.05f, 0.05f, 0.08f, 1};
    std::uint32_t cullingMask_ = kEverything;
    float fov_ = 60;
    float orthoHalfHeight_ = 0;
};

} // namespace engine
