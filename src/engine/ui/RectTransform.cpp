/*
 * Works out screen rectangles by recursing up through the ancestors to the screen itself. Nothing
 * is cached, so a moved parent or a scroll shows in the next ScreenRect call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/app/Screen.h"
#include "engine/ui/ScrollView.h"

namespace engine {

void RectTransform::StretchToParent(Insets insets) {
    insets_ = insets;
    stretchX_ = stretchY_ = true;
}

void RectTransform::StretchWidth(float left, float right) {
    insets_.left = left;
    insets_.right = right;
    stretchX_ = true;
}

// Objects without a RectTransform are skipped, so they add no offset of their own.
RectTransform* RectTransform::ParentRect() const {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

Rect RectTransform::ScreenRect() const {
    Rect parent{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (auto* p = ParentRect()) parent = p->ScreenRect();
    Rect r;
    if (stretchX_) {
        r.x = parent.x + insets_.left;
        // A parent at x 100 and 400 wide, with insets 10 and 20, gives x 110 and width 370.
        r.w = parent.w - insets_.left - insets_.right;
    } else {
        r.x = parent.x + local_.x;
        r.w = local_.w;
    }
    if (stretchY_) {
        r.y = parent.y + insets_.top;
        r.h = parent.h - insets_.top - insets_.bottom;
    } else {
        r.y = parent.y + local_.y;
        r.h = local_.h;
    }
    // The content of a scroll view moves with its scroll position.
    if (SceneObject* up = Object().Parent()) {
        // Only the view's own content is shifted; elements deeper down inherit the offset through
        // their parent's ScreenRect.
        if (auto* view = up->GetComponent<ScrollView>(); view && view->Content() == this) {
            r.y += view->ContentOffset();
        }
    }
    return r;
}

} // namespace engine
