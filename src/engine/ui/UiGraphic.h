#pragma once
// Base of everything the UI draws (labels, images, controls). A graphic draws into its object's
// rectangle (RectTransform.h); the UI walk (UiRenderer) applies the overlay groups' opacity and the
// scroll views' clipping around it. A graphic that is a raycast target catches pointers and touches,
// so that what is beneath it cannot be hit.
#include "engine/math/Rect.h"
#include "engine/draw/Canvas.h"
#include "engine/scene/Component.h"

namespace engine {

class UiGraphic : public Component {
public:
    virtual void DrawUi(Canvas& canvas, const Rect& rect) = 0;

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The object's rectangle on the screen; empty without a RectTransform.
    Rect ScreenRect() const;

protected:
    bool raycastTarget_ = true;
    Color color_{1, 1, 1, 1};
};

} // namespace engine
