#pragma once
// A vertical scroll view: it clips its content (a child with a RectTransform) to its own rectangle
// and moves it by the scroll position. VerticalNormalizedPosition 1 shows the top of the content,
// 0 its bottom; content no taller than the view does not move.
#include "engine/scene/Weak.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class RectTransform;

class ScrollView : public ComponentOf<ScrollView, UiGraphic> {
public:
    ScrollView() { color_ = {0, 0, 0, 0}; }

    // The content; by default the first child that has a RectTransform.
    RectTransform* Content() const;
    void SetContent(RectTransform* content) { content_ = content; }

    float VerticalNormalizedPosition() const { return position_; }
    void SetVerticalNormalizedPosition(float position);
    // How far the content can move: its height less the view's, never below 0.
    float ScrollRange() const;
    // The vertical offset applied to the content (0 at the top, negative further down).
    float ContentOffset() const;
    // Scrolls by pixels (positive moves the content up, showing what is below).
    void ScrollBy(float pixels);
    // Scrolls as little as needed to show the rectangle (screen pixels).
    void Reveal(const Rect& screenRect);

    void DrawUi(Canvas& canvas, const Rect& rect) override;
    void RemapReferences(const CloneMap& map) override;

private:
    Weak<RectTransform> content_;
    float position_ = 1;
};

} // namespace engine
