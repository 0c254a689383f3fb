#pragma once
// The instructions: panels shown one at a time, in reading order, and a "Show more" button that
// goes on to the next. The screen reader's focus moves to each new panel, so a player who cannot
// see hears it at once; at the last panel the button can no longer be used. Leaving the page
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
    InstructionsMenu(std::vector<engine::SceneObject*> instructions, engine::Button& showMoreButton);

    void ShowMoreClicked();
    int CurrentIndex() const { return currentInstructionIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int index);

    std::vector<engine::Weak<engine::SceneObject>> instructions;
    engine::Weak<engine::Button> showMoreButton;
    int currentInstructionIndex = 0;
    engine::ListenerHandle clickListener;
};

} // namespace earshot
