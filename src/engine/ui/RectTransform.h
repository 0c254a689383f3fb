#pragma once
// Where a UI element sits: a rectangle in pixels relative to the top-left corner of the nearest
// ancestor that has one (or of the screen), y growing downward. An axis can instead stretch over
// the parent's rectangle less insets (full-screen overlays, rows that span a list).
// The content of a scroll view is moved by the view's scroll position (ScrollView.h).
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class RectTransform : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    explicit RectTransform(Rect local) : local_(local) {}

    const Rect& LocalRect() const { return local_; }
    void SetLocalRect(const Rect& r) { local_ = r; }
    void SetLocalPosition(Vec2 p) { local_.x = p.x; local_.y = p.y; }
    void SetSize(float w, float h) { local_.w = w; local_.h = h; }
    void SetHeight(float h) { local_.h = h; }
    void SetWidth(float w) { local_.w = w; }

    // Both axes fill the parent less the insets; the local rectangle is then ignored.
    void StretchToParent(Insets insets = {});
    // Only the horizontal axis stretches; y and the height stay as set.
    void StretchWidth(float left = 0, float right = 0);
    void StopStretching() { stretchX_ = stretchY_ = false; }
    bool StretchesX() const { return stretchX_; }
    bool StretchesY() const { return stretchY_; }

    // The rectangle on the screen, after parents and scrolling.
    Rect ScreenRect() const;
    // The size as drawn (stretched axes included).
    float Width() const { return ScreenRect().w; }
    float Height() const { return ScreenRect().h; }
    // The nearest ancestor's rectangle transform, or nullptr at the top of a UI tree.
    RectTransform* ParentRect() const;

private:
    Rect local_{};
    Insets insets_{};
    bool stretchX_ = false;
    bool stretchY_ = false;
};

} // namespace engine
