/*
 * Stacks children by a running y, and sums the same heights for fitting; both skip inactive
 * children and those without a RectTransform, and must keep doing so alike.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// With padding 10 and spacing 8, children of 40 and 60 land at y 10 and 58.
void VerticalLayoutGroup::LayoutNow() {
    auto* own = GetComponent<RectTransform>();
    float innerWidth = own ? own->Width() - padding.left - padding.right : 0;
    float y = padding.top;
    for (auto* child : Object().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->LocalRect();
        r.x = padding.left;
        r.y = y;
        if (controlChildWidth) {
            rt->StopStretching();
            r.w = innerWidth;
        }
        rt->SetLocalRect(r);
        y += r.h + spacing;
    }
}

float VerticalLayoutGroup::PreferredHeight() const {
    float h = padding.top + padding.bottom;
    int n = 0;
    for (auto* child : Object().Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            h += rt->Height();
            ++n;
        }
    }
    // Spacing counts only between children: the same two need 20 + 100 + 8 = 128.
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return h;
}

} // namespace engine
