#pragma once
// The splash: it speaks the introduction (when the player has it on) and goes on to the menu on a
// tap (a click, Space or Enter), but not before the splash has been up for SPLASH_VISIBLE seconds
// of real time, so a press left over from starting the game does not skip it. With the
// introduction off the text is hidden, nothing is said and the menu is switched to at once.
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Label;
}

namespace earshot {

class Preferences;
class SceneSwitcher;
class TouchInput;

class SplashScreen : public engine::ComponentOf<SplashScreen> {
public:
    static constexpr float SPLASH_VISIBLE = 2.0f;
    static constexpr const char* MENU_SCENE = "Menu";

    struct Services {
        Preferences* preferences = nullptr;
        SceneSwitcher* sceneSwitcher = nullptr;
        TouchInput* touchInput = nullptr;
    };

    // The services must be the long-lived ones of the start-up object.
    SplashScreen(engine::Label& introductionText, Services services);

    // The tap handler: goes on to the menu once the splash has been up long enough.
    void Continue();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Weak<engine::Label> introductionText;
    Services services;
    engine::Weak<TouchInput> input;   // the recogniser may go first when the world shuts down
    engine::ListenerHandle tapListener;
    double splashStartTime = 0;
};

} // namespace earshot
