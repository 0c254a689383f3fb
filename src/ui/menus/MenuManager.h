#pragma once
// The menu scene's start-up: the menu music starts, and once the menu has faded in the one-time
// announcements follow, never overlapping: the story is finished (story progress above
// STORY_FINISHED_AFTER), then, after that one has been closed, endless mode is open. Each is shown
// once; the flag that keeps it from coming back is written and saved when it is shown.
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace earshot {

class Audio;
class Preferences;
class PopUp;
class SceneSwitcher;

class MenuManager : public engine::ComponentOf<MenuManager> {
public:
    static constexpr const char* MENU_MUSIC = "Main Theme";
    // The story's last level; progress beyond it means the story is finished.
    static constexpr int STORY_FINISHED_AFTER = 22;

    struct Services {
        Audio* audio = nullptr;
        Preferences* preferences = nullptr;
        SceneSwitcher* sceneSwitcher = nullptr;
    };

    MenuManager(Services services, PopUp* storyModeFinishedPopUp, PopUp* endlessModeUnlockedPopUp);

protected:
    void Start() override;

private:
    engine::Routine StartUp();

    Services services;
    engine::Weak<PopUp> storyModeFinishedPopUp;
    engine::Weak<PopUp> endlessModeUnlockedPopUp;
};

} // namespace earshot
