#pragma once
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: OnClick is raised by a click, Enter or Space on the focused button, or the screen
// reader's double tap, but only while the button is usable.
class Button : public ComponentOf<Button, Selectable> {
public:
    Event<> OnClick;

    // Raises OnClick when usable; returns whether it did.
    bool Click();

    AccessibleRole AccessibleRoleOf() const override { return AccessibleRole::Button; }
    bool Activate() override { return Click(); }
};

} // namespace engine
