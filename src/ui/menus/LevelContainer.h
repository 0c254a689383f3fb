#pragma once
// The list of the level select: a button for every story level up to the furthest one reached,
// and one for the next level to play (with no progress, the first level alone). The buttons are
// made the first time the page opens and kept while the menu scene lives. Each time the page
// opens, the screen reader's focus goes to the furthest level (after the page's title has been
// said); with the reader off, the list is scrolled to its end, where that level is.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"
#include "ui/menus/LevelButton.h"

namespace engine {
class ScrollView;
}

namespace earshot {

class Levels;
class Preferences;

class LevelContainer : public engine::ComponentOf<LevelContainer> {
public:
    // buttonTemplate: an engine template carrying a LevelButton, cloned once per listed level.
    // The container sits on the content object of a vertical scroll view.
    LevelContainer(const Levels& levels, const Preferences& preferences, engine::SceneObject& buttonTemplate);

    // The furthest level's button, or nullptr before the page first opened.
    engine::SceneObject* FurthestLevel() const { return furthestLevel.Get(); }
    void GenerateButtons();

protected:
    void OnEnable() override;

private:
    engine::Routine FocusFurthestAtEndOfFrame();
    engine::ScrollView* View() const;

    const Levels* levels;
    const Preferences* preferences;
    engine::Weak<engine::SceneObject> levelButtonTemplate;
    engine::Weak<engine::SceneObject> furthestLevel;
};

} // namespace earshot
