/*
 * Switches between the game's overlays by activating one scene object and deactivating the others.
 * SetOverlays supplies the objects, held weakly, so SetState skips one that was not given or has
 * been destroyed.
 */
#include "ui/game/UI.h"

#include "core/GameTrace.h"
#include "engine/scene/SceneObject.h"

namespace earshot {

void UI::SetOverlays(const Overlays& o) {
    postGameOverlay = o.postGame;
    pauseOverlay = o.pause;
    gameplayOverlay = o.gameplay;
    deadOverlay = o.dead;
    introOverlay = o.intro;
    postEndlessOverlay = o.postEndless;
}

void UI::SetState(UIState state) {
    engine::Weak<engine::SceneObject>* all[] = {&postGameOverlay, &pauseOverlay, &gameplayOverlay,
                                                &deadOverlay,     &introOverlay, &postEndlessOverlay};
    // Hiding comes first and includes the overlay about to be shown; that is what makes a repeated
    // state enable it again.
    for (auto* overlay : all) {
        if (auto* o = overlay->Get()) o->SetActive(false);
    }
    engine::SceneObject* shown = nullptr;
    switch (state) {
    case UIState::Gameplay: shown = gameplayOverlay.Get(); break;
    case UIState::Pause: shown = pauseOverlay.Get(); break;
    case UIState::Dead: shown = deadOverlay.Get(); break;
    case UIState::PostGame: shown = postGameOverlay.Get(); break;
    case UIState::Intro: shown = introOverlay.Get(); break;
    case UIState::PostEndless: shown = postEndlessOverlay.Get(); break;
    }
    if (shown) shown->SetActive(true);
    // Traced even when no overlay could be shown.
    GameTrace::Overlay(state);
}

} // namespace earshot
