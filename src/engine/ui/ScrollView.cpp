/*
 * Stores scrolling as a fraction and converts it to pixels on demand, for RectTransform to add to
 * the content's position. When the content or view is resized, the fraction stays and the pixel
 * offset changes.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/scene/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollView::Content() const {
    if (auto* c = content_.Get()) return c;
    for (auto* child : Object().Children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

void ScrollView::SetVerticalNormalizedPosition(float position) { position_ = std::clamp(position, 0.0f, 1.0f); }

float ScrollView::ScrollRange() const {
    auto* content = Content();
    auto* own = GetComponent<RectTransform>();
    if (!content || !own) return 0;
    // The content's own height, not its screen rectangle: that one depends on this offset.
    if (content->StretchesY()) return 0;
    return std::max(0.0f, content->LocalRect().h - own->Height());
}

// Content 500 high in a view of 200 has range 300, so position 1 gives 0, 0.5 gives -150 and 0
// gives -300.
float ScrollView::ContentOffset() const { return -(1 - position_) * ScrollRange(); }

void ScrollView::ScrollBy(float pixels) {
    float range = ScrollRange();
    // Also avoids dividing by zero below.
    if (range <= 0) return;
    SetVerticalNormalizedPosition(position_ - pixels / range);
}

void ScrollView::Reveal(const Rect& r) {
    Rect view = ScreenRect();
    if (r.y < view.y) ScrollBy(r.y - view.y);
    else if (r.Bottom() > view.Bottom()) ScrollBy(std::min(r.Bottom() - view.Bottom(), r.y - view.y));
}

void ScrollView::DrawUi(Canvas& canvas, const Rect& rect) {
    if (color_.a > 0) canvas.FillRect(rect, color_);
}

void ScrollView::RemapReferences(const CloneMap& map) { content_ = map.Map(content_.Get()); }

} // namespace engine
