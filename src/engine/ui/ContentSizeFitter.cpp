/*
 * Writes a measured height into the RectTransform on the same object, preferring a layout group
 * over a label.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void ContentSizeFitter::FitNow() {
    auto* rt = GetComponent<RectTransform>();
    // With a stretched height, ScreenRect ignores the local height, so setting it would show
    // nothing.
    if (!rt || !fitHeight || rt->StretchesY()) return;
    if (auto* group = GetComponent<VerticalLayoutGroup>()) {
        group->LayoutNow();
        rt->SetHeight(group->PreferredHeight());
    } else if (auto* label = GetComponent<Label>()) {
        rt->SetHeight(label->PreferredHeight(rt->Width()));
    }
}

} // namespace engine
