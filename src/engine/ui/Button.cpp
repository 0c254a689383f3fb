/*
 * Gives clicks and Activate one shared path, which checks usability first.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    OnClick.Invoke();
    return true;
}

} // namespace engine
