#pragma once
#include <functional>

#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A horizontal slider between MinValue and MaxValue. OnValueChanged is raised with the new value
// whenever it changes through SetValue, SetNormalizedValue or a player (drag, Left and Right).
class Slider : public ComponentOf<Slider, Selectable> {
public:
    Slider() = default;
    Slider(float minValue, float maxValue, float value) : min_(minValue), max_(maxValue) { value_ = Clamp(value); }

    Event<float> OnValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { value_ = Clamp(value); }
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole) { whole_ = whole; value_ = Clamp(value_); }

    // The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // How far Left and Right move it, as a fraction of the range (whole-number sliders move at least 1),
    // and Page Up and Page Down (an Adjust direction beyond 1).
    float KeyStep() const { return keyStep_; }
    void SetKeyStep(float step) { keyStep_ = step; }
    float LargeStep() const { return largeStep_; }
    void SetLargeStep(float step) { largeStep_ = step; }
    // How the value is spoken; by default the percentage of the range ("40 percent").
    void SetValueText(std::function<std::string(const Slider&)> text) { valueText_ = std::move(text); }

    AccessibleRole AccessibleRoleOf() const override { return AccessibleRole::Slider; }
    std::string StateText() const override;
    bool Activate() override { return false; }
    bool Adjust(int direction) override;

    void PointerDown(Vec2 p) override;
    void PointerDrag(Vec2 p) override;
    void PointerUp(Vec2 p, bool over) override;
    bool WantsDrag() const override { return true; }
    void DrawUi(Canvas& canvas, const Rect& rect) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 p);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    float keyStep_ = 0.05f;
    float largeStep_ = 0.25f;
    std::function<std::string(const Slider&)> valueText_;
};

} // namespace engine
