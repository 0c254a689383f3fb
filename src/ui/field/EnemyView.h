#pragma once
// An enemy as sighted players see it: a shape in its element's colour standing on its lane, larger
// the nearer it comes (the camera's perspective does the growing). Each hit it takes flashes. A
// trickster wears stripes, the friend has its own teapot shape, and a boss wears a crown whose
// ring glows while it can be struck.
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace earshot {

class EnemyView : public engine::ComponentOf<EnemyView, engine::Renderer> {
public:
    enum class Shape { Orb, Block, Friend, Crown };
    struct Settings {
        Shape shape = Shape::Orb;
        float size = 1.0f;   // world units across
        engine::Color colour{1, 1, 1, 1};
        bool striped = false;   // the trickster's marking
    };
    EnemyView() = default;
    explicit EnemyView(Settings s) : settings(s) {}

    void Draw(engine::Canvas& canvas) override;
    const Settings& GetSettings() const { return settings; }

protected:
    void Awake() override;

private:
    void Flash(bool good);
    Settings settings;
};

} // namespace earshot
