#pragma once
// The instructions: panels shown one at a time, in reading order, a "Show more" button that goes
// on to the next and a "Previous" button that goes back to the one before. The screen
// reader's focus moves to each panel shown, so a player who cannot see hears it at once; at the
// last panel "Show more" can no longer be used, at the first "Previous". Leaving the page
// goes back to the first panel.
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
}

namespace earshot {

class InstructionsMenu : public engine::ComponentOf<InstructionsMenu> {
public:
    // showPreviousButton may be null (no way back but leaving the page).
    InstructionsMenu(std::vector<engine::SceneObject*> instructions, engine::Button& showMoreButton,
                     engine::Button* showPreviousButton = nullptr);

    void ShowMoreClicked();
    void ShowPreviousClicked();
    int CurrentIndex() const { return currentInstructionIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int index);
    // Shows the panel, focuses it and makes the two buttons usable where they lead somewhere.
    void GoTo(int index);
    void UpdateButtons();

    std::vector<engine::Weak<engine::SceneObject>> instructions;
    engine::Weak<engine::Button> showMoreButton;
    engine::Weak<engine::Button> showPreviousButton;
    int currentInstructionIndex = 0;
    engine::ListenerHandle clickListener;
    engine::ListenerHandle previousListener;
};

} // namespace earshot
