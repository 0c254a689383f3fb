#pragma once
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch drawn as a box at the left of its rectangle (its label sits to the right).
// OnValueChanged is raised with the new value whenever IsOn changes through SetIsOn or a player.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    Toggle() = default;
    explicit Toggle(bool isOn) : isOn_(isOn) {}

    // The check box's largest side and its largest inset from the left edge, in pixels.
    static constexpr float kMaxBoxSide = 44, kMaxBoxInset = 13;

    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    AccessibleRole AccessibleRoleOf() const override { return AccessibleRole::Toggle; }
    std::string StateText() const override { return isOn_ ? "on" : "off"; }
    bool Activate() override;
    bool Adjust(int direction) override;
    void DrawUi(Canvas& canvas, const Rect& rect) override;

private:
    bool isOn_ = false;
};

} // namespace engine
