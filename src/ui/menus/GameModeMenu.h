#pragma once
// The game mode page: its endless button can be used only once endless mode is open (story
// progress has reached the level that opens it); before that the screen reader reads it as
// unavailable and a press says so. Checked each time the page opens.
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
}

namespace earshot {

class Preferences;

class GameModeMenu : public engine::ComponentOf<GameModeMenu> {
public:
    GameModeMenu(Preferences& preferences, engine::Button& endlessModeButton);

protected:
    void OnEnable() override;

private:
    Preferences* preferences;
    engine::Weak<engine::Button> endlessModeButton;
};

} // namespace earshot
