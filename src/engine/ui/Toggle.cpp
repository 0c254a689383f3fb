#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    OnValueChanged.Invoke(on);
}

bool Toggle::Activate() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

bool Toggle::Adjust(int) { return Activate(); }

void Toggle::DrawUi(Canvas& canvas, const Rect& rect) {
    Selectable::DrawUi(canvas, rect);
    // A switch grown to hold a wrapped label keeps its box small, clear of the label beside it.
    float side = std::min({rect.h * 0.6f, rect.w, kMaxBoxSide});
    Rect box{rect.x + std::min(rect.h * 0.2f, kMaxBoxInset), rect.y + (rect.h - side) / 2, side, side};
    Color line = IsInteractable() ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1};
    canvas.FillRect(box, Color::Rgb(20, 24, 32));
    canvas.DrawRect(box, line, 3);
    if (isOn_) canvas.FillRect(box.Inflated(-side * 0.2f), Color::Rgb(80, 200, 120));
}

} // namespace engine
