/*
 * Keeps one panel active according to currentInstructionIndex, which ShowMoreClicked raises and
 * OnDisable puts back to 0. Show applies the index to the panels, so it has to follow each change
 * of it.
 */
#include "ui/menus/InstructionsMenu.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"

namespace earshot {

InstructionsMenu::InstructionsMenu(std::vector<engine::SceneObject*> panels, engine::Button& button) : showMoreButton(&button) {
    for (auto* p : panels) instructions.emplace_back(p);
}

void InstructionsMenu::Show(int index) {
    for (size_t i = 0; i < instructions.size(); ++i) {
        if (auto* panel = instructions[i].Get(); panel && !panel->IsDestroyed()) panel->SetActive(static_cast<int>(i) == index);
    }
}

void InstructionsMenu::OnEnable() {
    Show(currentInstructionIndex);
    if (auto* b = showMoreButton.Get()) {
        clickListener = b->OnClick.Add([this] { ShowMoreClicked(); });
        // Also makes the button usable again after an earlier visit ended on the last panel. A
        // single panel, or none, leaves it unusable.
        b->SetInteractable(instructions.size() > 1);
    }
}

void InstructionsMenu::OnDisable() {
    if (auto* b = showMoreButton.Get()) b->OnClick.Remove(clickListener);
    currentInstructionIndex = 0;
    // When the page's own object is being destroyed, the panels are left alone.
    if (!Object().IsDestroyed()) Show(0);
}

void InstructionsMenu::ShowMoreClicked() {
    // With three panels, index 2 stops here; an empty list stops at index 0.
    if (currentInstructionIndex + 1 >= static_cast<int>(instructions.size())) return;
    ++currentInstructionIndex;
    Show(currentInstructionIndex);
    auto* panel = instructions[static_cast<size_t>(currentInstructionIndex)].Get();
    if (auto* reader = engine::ScreenReader::Current(); reader && panel) {
        // Show has just changed which panel is active, so the reading order is renewed before the
        // new panel is selected.
        reader->RecomputeReadingOrder();
        reader->SelectElement(*panel);
        if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(panel);
    }
    if (currentInstructionIndex + 1 >= static_cast<int>(instructions.size())) {
        if (auto* b = showMoreButton.Get()) b->SetInteractable(false);
    }
}

} // namespace earshot
