#pragma once
// The in-game overlay switch: exactly one of the six overlays (intro, HUD, pause, dead, post-game,
// post-endless) is shown at a time, on the game scene controller's request. It keeps no state of
// its own beyond which overlay objects are active.
#include "core/UIState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace earshot {

class UI : public engine::ComponentOf<UI> {
public:
    struct Overlays {
        engine::SceneObject* postGame = nullptr;
        engine::SceneObject* pause = nullptr;
        engine::SceneObject* gameplay = nullptr;
        engine::SceneObject* dead = nullptr;
        engine::SceneObject* intro = nullptr;
        engine::SceneObject* postEndless = nullptr;
    };

    void SetOverlays(const Overlays& overlays);

    // Hides all six, then shows the one for the state (the same state again hides and re-shows it,
    // so the HUD fades in anew). A value outside the enumeration leaves all six hidden.
    void SetState(UIState state);

private:
    engine::Weak<engine::SceneObject> postGameOverlay, pauseOverlay, gameplayOverlay, deadOverlay, introOverlay,
        postEndlessOverlay;
};

} // namespace earshot
