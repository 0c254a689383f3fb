#pragma once
// Tells whoever listens when a control becomes usable or unusable: once each time the component is
// enabled (the state as it is), then at every change, seen once per frame while it is enabled (a
// control that flips and flips back within one frame reports nothing).
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace engine {
class Selectable;
}

namespace earshot {

class InteractableChangedTrigger : public engine::ComponentOf<InteractableChangedTrigger> {
public:
    engine::Event<> OnInteractableEnabled;
    engine::Event<> OnInteractableDisabled;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Watch();
    void Report(bool interactable);

    bool previousInteractableState = false;
    engine::Weak<engine::Selectable> selectable;
    engine::RoutineHandle checkInteractableChanged;
};

} // namespace earshot
