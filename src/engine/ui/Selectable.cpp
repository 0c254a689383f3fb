#include "engine/ui/Selectable.h"

#include "engine/draw/Canvas.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/UiSelection.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && OverlayGroup::AllowsInteraction(Object());
}

void Selectable::PointerDown(Vec2) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::PointerUp(Vec2, bool over) {
    bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && over && IsInteractable()) Activate();
}

Color Selectable::BackgroundColor() const {
    if (!IsInteractable()) return colors_.disabled;
    return pressed_ ? colors_.pressed : colors_.normal;
}

void Selectable::DrawUi(Canvas& canvas, const Rect& rect) {
    Color c = BackgroundColor();
    c.a *= color_.a;
    canvas.FillRect(rect, c);
    // The selected control (the keyboard's and the screen reader's focus) wears a bright frame, so
    // a sighted player sees where Enter will go.
    DrawFocusFrame(canvas, rect);
}

void Selectable::DrawFocusFrame(Canvas& canvas, const Rect& rect) const {
    const auto* selection = UiSelection::Current();
    if (selection && selection->SelectedObject() == &Object()) canvas.DrawRect(rect, kFocusFrame, kFocusFrameWidth);
}

} // namespace engine
