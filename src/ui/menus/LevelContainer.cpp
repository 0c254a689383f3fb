/*
 * Builds the list of level buttons from the levels and the player's progress, then brings the
 * furthest one into reach. OnEnable generates the buttons while no furthest button exists, and
 * that weak reference is also what the focus routine selects. With the screen reader on, the focus
 * moves at the end of the frame; otherwise the scroll view on the parent object is moved.
 */
#include "ui/menus/LevelContainer.h"

#include <cassert>

#include "content/Level.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollView.h"
#include "engine/input/UiEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace earshot {

LevelContainer::LevelContainer(const Levels& levels, const Preferences& preferences, engine::SceneObject& buttonTemplate)
    : levels(&levels), preferences(&preferences), levelButtonTemplate(&buttonTemplate) {}

engine::ScrollView* LevelContainer::View() const {
    auto* parent = Object().Parent();
    return parent ? parent->GetComponent<engine::ScrollView>() : nullptr;
}

void LevelContainer::GenerateButtons() {
    engine::SceneObject* original = levelButtonTemplate.Get();
    assert(original && original->GetComponent<LevelButton>() && "LevelContainer needs a template that carries a LevelButton");
    const int progress = preferences->StoryModeProgress();
    for (const auto& level : levels->GetLevels()) {
        auto& clone = GetWorld().Instantiate(*original, &Object());
        clone.SetName("Level " + std::to_string(level->Index));
        clone.GetComponent<LevelButton>()->Initialize(level, preferences->GetStarRating(*level));
        // Overwritten on each pass, so it ends up as the last button made. With no levels it stays
        // empty, and the next opening tries again.
        furthestLevel = &clone;
        // Checked after the button is made: with progress 5, level 5 does not stop the loop (5 < 5
        // is false), while level 6 is still listed and then ends it. This relies on the levels
        // coming in rising order of Index. If progress reaches the last level, the list simply
        // runs out.
        if (progress < level->Index) break;   // the next level to play is the last one listed
    }
    // Final positions now, so the focus and the scrolling below see them.
    if (auto* layout = GetComponent<engine::VerticalLayoutGroup>()) layout->LayoutNow();
    if (auto* fitter = GetComponent<engine::ContentSizeFitter>()) fitter->FitNow();
    // Position 0 is the end of the list; it is set after the layout and the fitter, because they
    // decide how long the content is.
    if (auto* view = View()) view->SetVerticalNormalizedPosition(0);
}

void LevelContainer::OnEnable() {
    if (!furthestLevel.Get()) GenerateButtons();
    auto* reader = engine::ScreenReader::Current();
    if (reader && reader->IsEnabled()) {
        StartRoutine(FocusFurthestAtEndOfFrame());
    } else if (auto* view = View()) {
        view->SetVerticalNormalizedPosition(0);
    }
}

engine::Routine LevelContainer::FocusFurthestAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // Looked up again after the wait, since the reader may be gone or the page closed by the end
    // of the frame.
    auto* reader = engine::ScreenReader::Current();
    engine::SceneObject* furthest = furthestLevel.Get();
    if (!reader || !furthest || !furthest->ActiveInHierarchy()) co_return;
    reader->SelectElement(*furthest, false, true);
    if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(furthest);
}

} // namespace earshot
