#pragma once
// The three lanes as sighted players see them: two edges and a dashed centre line per lane, in
// perspective from the camera, with rungs that make the depth readable.
#include "engine/render/Renderer.h"

namespace earshot {

class LaneView : public engine::ComponentOf<LaneView, engine::Renderer> {
public:
    struct Settings {
        float laneWidth = 2.4f;   // world units
    };
    LaneView() = default;
    explicit LaneView(Settings s) : settings(s) {}

    void Draw(engine::Canvas& canvas) override;

private:
    Settings settings;
};

} // namespace earshot
