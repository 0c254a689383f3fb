/*
 * Keeps one index into the list of panels, from which both the visible panel and the usability of
 * the two buttons follow. A click checks its bound and hands the new index to GoTo, which shows
 * the panel, moves the focus and updates the buttons.
 */
#include "ui/menus/InstructionsMenu.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/input/UiEventSystem.h"

namespace earshot {

InstructionsMenu::InstructionsMenu(std::vector<engine::SceneObject*> panels, engine::Button& button, engine::Button* previous)
    : showMoreButton(&button), showPreviousButton(previous) {
    for (auto* p : panels) instructions.emplace_back(p);
}

// Switches every other panel off, so no record of the previous one is needed. Panels that are gone
// are skipped but keep their place in the count.
void InstructionsMenu::Show(int index) {
    for (size_t i = 0; i < instructions.size(); ++i) {
        if (auto* panel = instructions[i].Get(); panel && !panel->IsDestroyed()) panel->SetActive(static_cast<int>(i) == index);
    }
}

void InstructionsMenu::UpdateButtons() {
    // The cast comes before the subtraction, so an empty list gives -1 and both buttons go
    // unusable. With three panels last is 2: index 0 allows only going on, index 2 only going
    // back.
    const int last = static_cast<int>(instructions.size()) - 1;
    if (auto* b = showMoreButton.Get()) b->SetInteractable(currentInstructionIndex < last);
    if (auto* b = showPreviousButton.Get()) b->SetInteractable(currentInstructionIndex > 0);
}

void InstructionsMenu::OnEnable() {
    Show(currentInstructionIndex);
    if (auto* b = showMoreButton.Get()) clickListener = b->OnClick.Add([this] { ShowMoreClicked(); });
    if (auto* b = showPreviousButton.Get()) previousListener = b->OnClick.Add([this] { ShowPreviousClicked(); });
    UpdateButtons();
}

void InstructionsMenu::OnDisable() {
    if (auto* b = showMoreButton.Get()) b->OnClick.Remove(clickListener);
    if (auto* b = showPreviousButton.Get()) b->OnClick.Remove(previousListener);
    currentInstructionIndex = 0;
    // When the page's own object is being destroyed, its panels are left alone.
    if (!Object().IsDestroyed()) Show(0);
}

void InstructionsMenu::ShowMoreClicked() {
    // Checked here as well as on the button, because the method is public and GoTo indexes the
    // list without a check.
    if (currentInstructionIndex + 1 >= static_cast<int>(instructions.size())) return;
    GoTo(currentInstructionIndex + 1);
}

void InstructionsMenu::ShowPreviousClicked() {
    if (currentInstructionIndex <= 0) return;
    GoTo(currentInstructionIndex - 1);
}

void InstructionsMenu::GoTo(int index) {
    currentInstructionIndex = index;
    Show(currentInstructionIndex);
    auto* panel = instructions[static_cast<size_t>(currentInstructionIndex)].Get();
    if (auto* reader = engine::ScreenReader::Current(); reader && panel) {
        // The new panel is already active at this point, so the recomputed order can take it in
        // before it is selected.
        reader->RecomputeReadingOrder();
        reader->SelectElement(*panel);
        if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(panel);
    }
    UpdateButtons();
}

} // namespace earshot
