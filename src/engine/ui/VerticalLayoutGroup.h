#pragma once
// Stacks the active children that have a RectTransform from the top down, with padding and spacing,
// and (by default) stretches them across the group's width. The UI lays groups out every frame
// before drawing; LayoutNow computes and applies the layout at once, for code that reads positions
// in the same frame (a list that was just filled).
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup> {
public:
    Insets padding;
    float spacing = 8;
    bool controlChildWidth = true;

    void LayoutNow();
    // The height that fits every laid-out child (content-size fitting).
    float PreferredHeight() const;
};

} // namespace engine
