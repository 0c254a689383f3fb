/*
 * Remembers the control's last reported state and raises one of two events when it differs.
 * OnEnable records and reports the starting state, then starts Watch, which compares against it.
 */
#include "ui/menus/InteractableChangedTrigger.h"

#include "engine/ui/Selectable.h"

namespace earshot {

void InteractableChangedTrigger::Awake() { selectable = GetComponent<engine::Selectable>(); }

void InteractableChangedTrigger::Report(bool interactable) {
    if (interactable) OnInteractableEnabled.Invoke();
    else OnInteractableDisabled.Invoke();
}

void InteractableChangedTrigger::OnEnable() {
    auto* s = selectable.Get();
    if (!s) return;
    previousInteractableState = s->IsInteractable();
    Report(previousInteractableState);
    checkInteractableChanged = StartRoutine(Watch());
}

// Ends the watcher, since OnEnable starts a new one each time; two would share one remembered
// state.
void InteractableChangedTrigger::OnDisable() { StopRoutine(checkInteractableChanged); }

engine::Routine InteractableChangedTrigger::Watch() {
    for (;;) {
        co_await engine::WaitUntil([this] {
            auto* s = selectable.Get();
            return s && s->IsInteractable() != previousInteractableState;
        });
        // The wait ends only when the control differs from the remembered state, so flipping the
        // bool gives the new one.
        previousInteractableState = !previousInteractableState;
        Report(previousInteractableState);
    }
}

} // namespace earshot
