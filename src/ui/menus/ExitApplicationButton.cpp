/*
 * Ties the button object's active state to the screen reader's mode: a listener added in Awake
 * follows later changes, and OnEnable corrects the state at hand.
 */
#include "ui/menus/ExitApplicationButton.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/World.h"

namespace earshot {

void ExitApplicationButton::Awake() {
    auto* reader = engine::ScreenReader::Current();
    if (!reader) return;
    // Held until OnDestroy, not OnDisable: switching the object off must not drop the listener
    // that switches it on again.
    modeListener = reader->OnAccessibilityModeChanged.Add([this](bool enabled) { Object().SetActive(enabled); });
    registered = true;
}

void ExitApplicationButton::OnEnable() {
    auto* reader = engine::ScreenReader::Current();
    if (reader && !reader->IsEnabled()) Object().SetActive(false);
}

void ExitApplicationButton::OnDestroy() {
    auto* reader = engine::ScreenReader::Current();
    if (registered && reader) reader->OnAccessibilityModeChanged.Remove(modeListener);
    registered = false;
}

void ExitApplicationButton::ExitApplication() { GetWorld().App().Quit(); }

} // namespace earshot
