/*
 * Finds the graphic under the pointer and passes presses, drags and wheel steps to the control or
 * scroll view that holds it. A press remembers both; later moves go either to a control that wants
 * dragging or, once they are long enough, to the scroll view, which takes the press away from the
 * control. Release or cancel ends the gesture. The remembered targets are weak references, fetched
 * again and tested for null on each call. A completed click and the screen reader's focus both set
 * the selected object.
 */
#include "engine/input/UiEventSystem.h"

#include <cassert>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
UiEventSystem* g_current = nullptr;

// One enabled group that does not block is enough, even beside another that does, and Hit then
// skips the object with its whole subtree.
bool OwnGroupLetsThrough(const SceneObject& o) {
    for (auto* g : o.GetComponents<OverlayGroup>()) {
        if (g->Enabled() && !g->BlocksInput()) return true;
    }
    return false;
}

// Depth first, topmost first: children from last to first, then the object's own graphics from
// last to first. An object's own rectangle does not limit its children, so a child that sticks out
// can still be hit; only scroll views narrow the clip.
UiGraphic* Hit(SceneObject& o, Vec2 p, Rect clip) {
    if (!o.ActiveSelf() || OwnGroupLetsThrough(o)) return nullptr;
    Rect inner = clip;
    // The narrowed clip applies to the children alone. The scroll view's own graphics are tested
    // against the clip it was given.
    if (auto* v = o.GetComponent<ScrollView>(); v && v->Enabled()) inner = clip.Intersect(v->ScreenRect());
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* g = Hit(**it, p, inner)) return g;
    }
    if (!clip.Contains(p)) return nullptr;
    auto graphics = o.GetComponents<UiGraphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        UiGraphic* g = *it;
        if (g->Enabled() && g->RaycastTarget() && g->ScreenRect().Contains(p)) return g;
    }
    return nullptr;
}
} // namespace

UiEventSystem::UiEventSystem(ScreenReader* reader) : reader_(reader), previous_(g_current) {
    g_current = this;
    UiSelection::SetCurrent(this);
    if (reader_) {
        // The reader outlives this system (Platform declares it first), so the listener needs no removal.
        focusListener_ = reader_->OnFocusChanged.Add([this](AccessibleElement* e) { FollowFocus(e); });
    }
}

UiEventSystem::~UiEventSystem() {
    if (g_current == this) g_current = previous_;
    // Must follow the line above, so that the selection passes to the system that is current now,
    // or to none.
    UiSelection::SetCurrent(g_current);
    // The listener captures this, so it must not stay registered after the system is gone.
    if (reader_) reader_->OnFocusChanged.Remove(focusListener_);
}

UiEventSystem& UiEventSystem::Get() {
    assert(g_current && "no UI event system: create engine::Platform at start (tests may create an engine::UiEventSystem)");
    return *g_current;
}
UiEventSystem* UiEventSystem::Current() { return g_current; }

void UiEventSystem::FollowFocus(AccessibleElement* e) {
    // Losing the focus keeps the previous selection.
    if (!e) return;
    selected_ = &e->Object();
    // The search starts at the parent, so a focused scroll view is revealed inside an outer one
    // rather than within itself.
    if (auto* view = e->Object().Parent() ? e->Object().Parent()->GetComponentInParent<ScrollView>() : nullptr) {
        view->Reveal(e->ScreenRect());
    }
}

UiGraphic* UiEventSystem::TopmostAt(Vec2 p) const {
    auto canvases = UiCanvas::Live();
    // Large enough to clip nothing; the scroll views met on the way down narrow it.
    const Rect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->IsActiveAndEnabled()) continue;
        if (auto* g = Hit((*it)->Object(), p, everywhere)) return g;
    }
    return nullptr;
}

Selectable* UiEventSystem::ControlAt(Vec2 p) const {
    auto* g = TopmostAt(p);
    return g ? g->Object().GetComponentInParent<Selectable>() : nullptr;
}

void UiEventSystem::PointerDown(Vec2 p) {
    held_ = true;
    scrolling_ = false;
    downAt_ = lastAt_ = p;
    auto* g = TopmostAt(p);
    auto* control = g ? g->Object().GetComponentInParent<Selectable>() : nullptr;
    pressed_ = control;
    dragView_ = g ? g->Object().GetComponentInParent<ScrollView>() : nullptr;
    if (control) control->PointerDown(p);
}

void UiEventSystem::PointerMove(Vec2 p) {
    if (!held_) return;
    auto* control = pressed_.Get();
    // A control that wants drags keeps the pointer only while it is pressed; otherwise the move
    // can still become a scroll.
    if (control && control->WantsDrag() && control->IsPressed()) {
        control->PointerDrag(p);
    } else if (auto* view = dragView_.Get()) {
        // The distance is measured from the press point in any direction, and once passed it is
        // not tested again. With a press at y = 100, a move to 108 does nothing; a move to 115
        // exceeds 12 and starts the scroll with 108 - 115 = -7. Since lastAt_ follows the pointer
        // before scrolling starts too, the content does not jump by the whole 15.
        if (!scrolling_ && Vec2::Distance(p, downAt_) > kScrollSlop) {
            scrolling_ = true;
            // The control gives up its press and is forgotten, so the later release cannot count
            // as a click.
            if (control) control->PointerCancel();
            pressed_ = nullptr;
        }
        if (scrolling_) view->ScrollBy(lastAt_.y - p.y);
    }
    lastAt_ = p;
}

void UiEventSystem::PointerUp(Vec2 p) {
    if (!held_) return;
    held_ = false;
    auto* control = pressed_.Get();
    pressed_ = nullptr;
    dragView_ = nullptr;
    if (!control) return;
    // Both facts are read before the control handles the release, which may change its pressed
    // state or what lies under the pointer. A release away from the control still reaches it, with
    // over false, but does not select it.
    bool over = ControlAt(p) == control;
    bool wasPressed = control->IsPressed();
    control->PointerUp(p, over);
    if (!wasPressed || !over) return;
    selected_ = &control->Object();
    // The focus follows the click, and with the reader on the new state is read ("..., toggle, on").
    if (reader_ && control->IsActiveAndEnabled()) {
        if (auto* e = control->GetComponent<AccessibleElement>()) reader_->SelectElement(*e, true);
    }
}

void UiEventSystem::PointerCancel() {
    if (auto* control = pressed_.Get()) control->PointerCancel();
    pressed_ = nullptr;
    dragView_ = nullptr;
    held_ = false;
}

void UiEventSystem::Wheel(Vec2 p, float steps) {
    auto* g = TopmostAt(p);
    // The step count is negated: 2 steps scroll by -120 pixels. The view is the one under the
    // pointer now, whatever a held press has remembered.
    if (auto* view = g ? g->Object().GetComponentInParent<ScrollView>() : nullptr) view->ScrollBy(-steps * kWheelStep);
}

void UiEventSystem::AfterUpdate(World& world) { UiLayout::Refresh(UiCanvas::Live(&world)); }

} // namespace engine
