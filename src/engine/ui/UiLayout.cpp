/*
 * Lays out each tree in three walks: place, fit, place again.
 */
#include "engine/ui/UiLayout.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
// Parents go first, since a group sets the widths its children's own groups then divide up.
void Place(SceneObject& o) {
    if (!o.ActiveSelf()) return;
    for (auto* g : o.GetComponents<VerticalLayoutGroup>()) {
        if (g->Enabled()) g->LayoutNow();
    }
    for (auto* c : o.Children()) Place(*c);
}
// Children go first, since a parent's height depends on theirs.
void Fit(SceneObject& o) {
    if (!o.ActiveSelf()) return;
    for (auto* c : o.Children()) Fit(*c);
    for (auto* f : o.GetComponents<ContentSizeFitter>()) {
        if (f->Enabled()) f->FitNow();
    }
}
} // namespace

void UiLayout::Refresh(SceneObject& root) {
    Place(root);
    Fit(root);
    // Fitting changed heights, so siblings below must move.
    Place(root);
}

void UiLayout::Refresh(const std::vector<UiCanvas*>& canvases) {
    for (auto* c : canvases) Refresh(c->Object());
}

} // namespace engine
