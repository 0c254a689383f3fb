#pragma once
// Base of the controls a player uses (button, toggle, slider): the interactable switch, the pressed
// look, and the pointer and keyboard entry points the UI event system calls. A control is usable
// when it is interactable itself and no overlay group above it forbids interaction.
#include "engine/ui/AccessibleControl.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

struct SelectableColors {
    Color normal = Color::Rgb(45, 74, 122);
    Color pressed = Color::Rgb(30, 50, 86);
    Color disabled = Color::Rgb(70, 70, 76);
};

class Selectable : public UiGraphic, public AccessibleControl {
public:
    // The frame drawn around the selected control: a warm yellow that stands out on the dark
    // buttons and backgrounds.
    static constexpr Color kFocusFrame{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr float kFocusFrameWidth = 4;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, live, and allowed by every overlay group above.
    bool IsInteractable() const override;
    bool IsPressed() const { return pressed_; }

    SelectableColors& Colors() { return colors_; }

    // Called by the UI event system with screen positions (y down).
    virtual void PointerDown(Vec2 p);
    virtual void PointerDrag(Vec2 p) { (void)p; }
    // over: the pointer is still over this control (a click); false when it slid off.
    virtual void PointerUp(Vec2 p, bool over);
    virtual void PointerCancel() { pressed_ = false; }
    // Whether dragging on this control adjusts it (a slider) rather than scrolling the view.
    virtual bool WantsDrag() const { return false; }

    void DrawUi(Canvas& canvas, const Rect& rect) override;

protected:
    Color BackgroundColor() const;
    // The frame around the selected control; every control's drawing ends with it.
    void DrawFocusFrame(Canvas& canvas, const Rect& rect) const;

    bool interactable_ = true;
    bool pressed_ = false;
    SelectableColors colors_;
};

} // namespace engine
