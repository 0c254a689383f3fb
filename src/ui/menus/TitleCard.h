#pragma once
// A stand-in page for the splash and the menu until their own pages arrive: it shows and speaks a
// title, and a tap (a click, a short Space press) or a swipe (an arrow key) continues to the next
// scene through the scene switcher. Continuing is refused for the first minimumSeconds of real
// time, so a touch left over from the previous page does not skip it.
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace earshot {

class SceneSwitcher;
class TouchInput;

class TouchInput;

class TitleCard : public engine::ComponentOf<TitleCard> {
public:
    struct Settings {
        std::string spokenText;     // said when the card starts
        std::string nextScene;      // empty: a tap says the text again instead
        float minimumSeconds = 0;   // real seconds before a tap may continue
        TouchInput* input = nullptr;         // the gestures that continue (handed in by the scene set-up)
        SceneSwitcher* switcher = nullptr;   // what continues to the next scene
    };

    explicit TitleCard(Settings settings);

    const Settings& GetSettings() const { return settings; }
    // Continues (or repeats the text) as a tap would; refused before minimumSeconds.
    void Continue();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Settings settings;
    double startTime = 0;
    engine::Weak<TouchInput> input;   // the recogniser may go first when the world shuts down
    engine::ListenerHandle tapListener, swipeListener;
};

} // namespace earshot
