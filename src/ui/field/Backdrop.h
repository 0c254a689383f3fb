#pragma once
// The place a level is fought in, drawn behind everything of the field: the environment's baked
// picture stretched over the screen. The pictures are dark, so creatures and text keep their
// contrast over them. The high-contrast look has no picture: a plain fill (black) instead.
#include <memory>

#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"

namespace engine {
class Picture;
}

namespace earshot {

class Backdrop : public engine::ComponentOf<Backdrop, engine::Renderer> {
public:
    explicit Backdrop(std::shared_ptr<const engine::Picture> picture, engine::Color fill = {0, 0, 0, 1})
        : picture(std::move(picture)), fill(fill) {}

    void Draw(engine::Canvas& canvas) override;
    const engine::Picture* Picture() const { return picture.get(); }

protected:
    void Awake() override { SetSortOrder(-100); }

private:
    std::shared_ptr<const engine::Picture> picture;
    engine::Color fill;
};

} // namespace earshot
