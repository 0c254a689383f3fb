/*
 * Sets the endless button's usability and its spoken hint afresh at each enabling, from the stored
 * progress and the two hints given at construction.
 */
#include "ui/menus/GameModeMenu.h"

#include "content/Preferences.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Button.h"

namespace earshot {

GameModeMenu::GameModeMenu(Preferences& preferences, engine::Button& button, std::string lockedHint,
                           std::string unplayableHint)
    : preferences(&preferences), endlessModeButton(&button), lockedHint(std::move(lockedHint)),
      unplayableHint(std::move(unplayableHint)) {}

void GameModeMenu::OnEnable() {
    auto* button = endlessModeButton.Get();
    if (!button) return;
    // An empty unplayableHint means the challenge can be played; a filled one outweighs the
    // unlocking and replaces lockedHint.
    const bool playable = unplayableHint.empty();
    button->SetInteractable(playable && preferences->EndlessModeUnlocked());
    if (auto* element = button->GetComponent<engine::AccessibleElement>())
        element->SetUnavailableHint(playable ? lockedHint : unplayableHint);
}

} // namespace earshot
