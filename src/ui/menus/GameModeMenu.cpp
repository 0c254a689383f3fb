/*
 * Copies the unlocked state from the preferences to the endless button on each enabling, if the
 * button can still be reached.
 */
#include "ui/menus/GameModeMenu.h"

#include "content/Preferences.h"
#include "engine/ui/Button.h"

namespace earshot {

GameModeMenu::GameModeMenu(Preferences& preferences, engine::Button& button)
    : preferences(&preferences), endlessModeButton(&button) {}

void GameModeMenu::OnEnable() {
    if (auto* button = endlessModeButton.Get()) button->SetInteractable(preferences->EndlessModeUnlocked());
}

} // namespace earshot
