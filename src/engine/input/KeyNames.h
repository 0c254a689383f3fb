#pragma once
// Key names as SDL spells them ("Down", "Return", "Space", "Escape", "F2", "Left", "A"), for keys
// given as text (scripted key presses). Case does not matter; a few other spellings are accepted
// ("Enter", "Esc", "Ctrl"). Only the keys the game reads have a name here.
#include <optional>
#include <string_view>

#include "engine/events/PlatformEvent.h"

namespace engine {

class KeyNames {
public:
    // The key pressed (down, not a repeat), with its letter for letter keys; nothing for an unknown name.
    static std::optional<KeyEvent> Parse(std::string_view name);
};

} // namespace engine
