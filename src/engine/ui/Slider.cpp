/*
 * Turns pointer positions, key steps and direct assignments into one clamped value, then draws it
 * as a filled track with a knob. Pointer and key input both end in SetValue, so they share its
 * clamping and its change event. Drawing and pointer mapping use the same inset of half the
 * height, which keeps the knob aligned with the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and the range may run backwards.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    // Pulls the value into the new range without raising OnValueChanged.
    value_ = Clamp(value_);
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    // Compared after clamping, so pushing past an end raises nothing.
    if (v == value_) return;
    value_ = v;
    OnValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(min_ + std::clamp(normalized, 0.0f, 1.0f) * (max_ - min_)); }

std::string Slider::StateText() const {
    if (valueText_) return valueText_(*this);
    return std::to_string(static_cast<int>(std::lround(NormalizedValue() * 100))) + " percent";
}

bool Slider::Adjust(int direction) {
    if (!IsInteractable() || direction == 0) return false;
    float step = (std::abs(direction) > 1 ? largeStep_ : keyStep_) * (max_ - min_);
    // A whole slider from 0 to 5 with step 0.05 gets 0.25, which rounds to 0; the minimum of 1
    // keeps the key working.
    if (whole_) step = std::max(1.0f, std::round(step));
    float before = value_;
    SetValue(value_ + (direction > 0 ? step : -step));
    return value_ != before;
}

void Slider::SetFromPointer(Vec2 p) {
    Rect r = ScreenRect();
    float inset = r.h / 2;
    float usable = r.w - 2 * inset;
    if (usable <= 0) return;
    // At width 220 and height 20 the usable track is 200, so a pointer 60 from the left edge gives
    // 0.25.
    SetNormalizedValue((p.x - r.x - inset) / usable);
}

void Slider::PointerDown(Vec2 p) {
    Selectable::PointerDown(p);
    // The base call must come first: it sets pressed_ only when the slider is usable.
    if (pressed_) SetFromPointer(p);
}

void Slider::PointerDrag(Vec2 p) {
    if (pressed_ && IsInteractable()) SetFromPointer(p);
}

void Slider::PointerUp(Vec2 p, bool) {
    // Releasing off the control still sets the value, unlike a button's click.
    if (pressed_ && IsInteractable()) SetFromPointer(p);
    pressed_ = false;
}

void Slider::DrawUi(Canvas& canvas, const Rect& rect) {
    bool usable = IsInteractable();
    float inset = rect.h / 2;
    float trackH = std::max(4.0f, rect.h * 0.15f);
    Rect track{rect.x + inset, rect.y + (rect.h - trackH) / 2, std::max(0.0f, rect.w - 2 * inset), trackH};
    canvas.FillRect(track, Color::Rgb(60, 64, 72));
    float t = NormalizedValue();
    Color fill = usable ? colors_.normal : colors_.disabled;
    canvas.FillRect({track.x, track.y, track.w * t, track.h}, fill);
    Vec2 knob{track.x + track.w * t, rect.y + rect.h / 2};
    canvas.FillCircle(knob, rect.h * 0.35f, usable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1});
    DrawFocusFrame(canvas, rect);
}

} // namespace engine
