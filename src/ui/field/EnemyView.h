#pragma once
// An enemy as sighted players see it: its kind's picture (the shape tells the kind, the colour and
// the sign on it the element) standing on its lane, larger the nearer it comes (the camera's
// perspective does the growing). It bobs as it runs, lunges when it strikes and sinks away when it
// falls: from the body's animator where it has one ("Run", "Attack", "Death"), else from the game
// clock. Each hit it takes flashes and throws sparks. A boss wears a ring that glows while it can be
// struck.
//
// In the high-contrast look the picture is the kind's high-contrast twin (thick white outline,
// black sign), drawn half as large again. Without a picture (a content fault, logged where the
// template is built) the view falls back to plain shapes in the kind's colour.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"

namespace engine {
class Animator;
class Picture;
} // namespace engine

namespace earshot {

class EnemyView : public engine::ComponentOf<EnemyView, engine::Renderer> {
public:
    using PicturePtr = std::shared_ptr<const engine::Picture>;
    enum class Shape { Orb, Block, Friend, Crown };

    // How much larger a creature is drawn in the high-contrast look.
    static constexpr float HIGH_CONTRAST_SCALE = 1.5f;

    struct Settings {
        Shape shape = Shape::Orb;
        float size = 1.0f;   // world units across
        engine::Color colour{1, 1, 1, 1};
        bool striped = false;   // the trickster's marking (the fallback shapes only)
        PicturePtr picture;
        bool highContrast = false;
        bool reduceMotion = false;   // no bobbing, no flashes: sparks and puffs only
    };

    // Where the body is in its motion: lifted off the lane, grown or shrunk, faded.
    struct Pose {
        float lift = 0;      // world units up
        float scale = 1;
        float opacity = 1;
    };

    EnemyView() = default;
    explicit EnemyView(Settings s) : settings(std::move(s)) {}

    void Draw(engine::Canvas& canvas) override;
    const Settings& GetSettings() const { return settings; }
    // The box the body is drawn over for this projection, its motion included; empty when it is
    // behind the camera.
    engine::Rect ScreenBounds(const engine::Projection& view) const;
    Pose CurrentPose() const;

protected:
    void Awake() override;

private:
    void Hit(bool good);
    void DrawShapes(engine::Canvas& canvas, engine::Vec2 centre, float half) const;
    float DrawnSize() const;
    Settings settings;
    engine::Animator* animator = nullptr;
};

} // namespace earshot
