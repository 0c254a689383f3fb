#include "ui/menus/GameModeMenu.h"

#include "content/Preferences.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Button.h"

namespace earshot {

GameModeMenu::GameModeMenu(Preferences& preferences, engine::Button& button, std::string lockedHint)
    : preferences(&preferences), endlessModeButton(&button), lockedHint(std::move(lockedHint)) {}

void GameModeMenu::OnEnable() {
    auto* button = endlessModeButton.Get();
    if (!button) return;
    button->SetInteractable(preferences->EndlessModeUnlocked());
    if (auto* element = button->GetComponent<engine::AccessibleElement>()) element->SetUnavailableHint(lockedHint);
}

} // namespace earshot
