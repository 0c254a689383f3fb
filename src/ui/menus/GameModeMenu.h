#pragma once
// The game mode page: its endless button can be used only once endless mode is open (story
// progress has reached the level that opens it); before that the screen reader reads it as
// unavailable, followed by what opens it ("Win The Village Gate to open it."), and a press says
// so again. Checked each time the page opens. When the endless challenge cannot be played at all
// (no enemy could be read), the button stays unavailable whatever the progress, and says why.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
}

namespace earshot {

class Preferences;

class GameModeMenu : public engine::ComponentOf<GameModeMenu> {
public:
    // lockedHint: said after the locked button; empty for none. unplayableHint: when not empty, the
    // button is never available and this is said after it.
    GameModeMenu(Preferences& preferences, engine::Button& endlessModeButton, std::string lockedHint = {},
                 std::string unplayableHint = {});

protected:
    void OnEnable() override;

private:
    Preferences* preferences;
    engine::Weak<engine::Button> endlessModeButton;
    std::string lockedHint;
    std::string unplayableHint;
};

} // namespace earshot
