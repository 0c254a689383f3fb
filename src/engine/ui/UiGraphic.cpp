/*
 * Finds the screen rectangle used for both drawing and hit testing.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect UiGraphic::ScreenRect() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->ScreenRect();
    return {};
}

} // namespace engine
