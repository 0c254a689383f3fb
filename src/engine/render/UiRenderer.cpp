/*
 * Walks each active canvas's object tree depth first, drawing a node's graphics before its
 * children so that children land on top. Opacity and clip are pushed around a subtree and popped
 * on the way back. The focus ring is worked out separately from the current focus or selection, so
 * it is drawn after the trees.
 */
#include "engine/render/UiRenderer.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/draw/Canvas.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/input/UiEventSystem.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

namespace {
void DrawTree(Canvas& canvas, SceneObject& o) {
    if (!o.ActiveSelf()) return;
    float alpha = 1;
    for (auto* g : o.GetComponents<OverlayGroup>()) {
        if (g->Enabled()) alpha *= g->Alpha();
    }
    // Enabled groups on one node multiply: 0.5 and 0.5 give 0.25. At zero the whole subtree is
    // skipped.
    if (alpha <= 0) return;
    if (alpha < 1) canvas.PushOpacity(alpha);
    ScrollView* clip = nullptr;
    for (auto* g : o.GetComponents<UiGraphic>()) {
        if (!g->Enabled()) continue;
        g->DrawUi(canvas, g->ScreenRect());
        if (auto* v = dynamic_cast<ScrollView*>(g)) clip = v;
    }
    // Pushed after the node's own graphics, so only the children are cut to the scroll view's
    // rectangle.
    if (clip) canvas.PushClip(clip->ScreenRect());
    for (auto* c : o.Children()) DrawTree(canvas, *c);
    if (clip) canvas.PopClip();
    if (alpha < 1) canvas.PopOpacity();
}
} // namespace

void UiRenderer::Draw(Canvas& canvas, const std::vector<UiCanvas*>& canvases) {
    for (auto* c : canvases) {
        if (c->IsActiveAndEnabled()) DrawTree(canvas, c->Object());
    }
}

Rect UiRenderer::FocusRingRect() {
    const SceneObject* target = nullptr;
    if (auto* reader = ScreenReader::Current()) {
        // An inactive reader focus counts as none, and the selection gets its turn.
        if (auto* e = reader->FocusedElement(); e && e->IsActiveAndEnabled()) target = &e->Object();
    }
    if (!target) {
        if (auto* ui = UiEventSystem::Current()) {
            if (auto* s = ui->SelectedObject(); s && s->ActiveInHierarchy()) target = s;
        }
    }
    if (!target) return {};
    auto* rt = target->GetComponent<RectTransform>();
    if (!rt || OverlayGroup::EffectiveAlpha(*target) <= 0) return {};
    Rect r = rt->ScreenRect();
    if (r.Empty()) return {};
    // 3 + 4 = 7, which leaves the gap free inside the bright line.
    return r.Inflated(kFocusRingGap + kFocusRingThickness);
}

void UiRenderer::DrawFocusRing(Canvas& canvas) {
    Rect r = FocusRingRect();
    if (r.Empty()) return;
    // A dark line inside the bright one keeps the ring visible on light and dark backgrounds alike.
    canvas.DrawRect(r, kFocusRingColor, kFocusRingThickness);
    canvas.DrawRect(r.Inflated(-kFocusRingThickness), Color{0, 0, 0, 1}, 1);
}

} // namespace engine
