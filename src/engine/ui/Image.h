#pragma once
// A picture (or, without one, a plain coloured rectangle) over the object's rectangle. The fill
// amount shows only part of it, from the left or from the bottom (gauges); the object's Scale
// grows or shrinks it about its centre.
#include <memory>

#include "engine/ui/UiGraphic.h"

namespace engine {

class Picture;

enum class FillMethod { Horizontal, Vertical };

class Image : public ComponentOf<Image, UiGraphic> {
public:
    Image() = default;
    explicit Image(Color color) { color_ = color; }
    explicit Image(std::shared_ptr<const Picture> picture) : picture_(std::move(picture)) {}

    const std::shared_ptr<const Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }
    float FillAmount() const { return fill_; }
    void SetFillAmount(float fill) { fill_ = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }
    FillMethod GetFillMethod() const { return method_; }
    void SetFillMethod(FillMethod m) { method_ = m; }

    void DrawUi(Canvas& canvas, const Rect& rect) override;

private:
    std::shared_ptr<const Picture> picture_;
    float fill_ = 1;
    FillMethod method_ = FillMethod::Horizontal;
};

} // namespace engine
