#pragma once
// What the screen reader needs from a control on the same object as an AccessibleElement: its role,
// whether it can be used now, its state in words, and how to use it (activate, adjust). UI controls
// (Selectable.h) implement it; the screen reader never needs to know their types.
#include <string>

namespace engine {

enum class AccessibleRole { Text, Button, Toggle, Slider, Image, Container };

// The word spoken after the label ("button"); empty for plain text and containers.
const char* RoleWord(AccessibleRole role);

class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;
    virtual AccessibleRole AccessibleRoleOf() const = 0;
    virtual bool IsInteractable() const = 0;
    // "on", "off", "40 percent"; empty when the control has no state to tell.
    virtual std::string StateText() const { return {}; }
    // Enter, Space, a double tap: press the button, flip the toggle. False when nothing happened.
    virtual bool Activate() = 0;
    // Left (-1) and Right (+1): move a slider a step, flip a toggle. False when nothing happened.
    virtual bool Adjust(int direction) { (void)direction; return false; }
};

} // namespace engine
