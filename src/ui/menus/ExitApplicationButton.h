#pragma once
// A quit button for screen-reader players, who have no window close button to find: shown exactly
// while the screen reader is on (it follows the reader being switched on and off for as long as it
// exists), and its press quits the game.
#include "engine/events/Event.h"
#include "engine/scene/Component.h"

namespace earshot {

class ExitApplicationButton : public engine::ComponentOf<ExitApplicationButton> {
public:
    void ExitApplication();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::ListenerHandle modeListener;
    bool registered = false;
};

} // namespace earshot
