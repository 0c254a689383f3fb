#pragma once
// The autoplay bot (--autoplay): plays a run the way a player's finger would. Each frame it reads
// what a player can hear (the live enemies with their lane, distance and weakness, its own spells
// in flight) and what it knows of its own hands (the spell order, the spell it chose, the time of
// its last cast, whether the gauge is charged), lets AutoplayPlanner pick a gesture, and plays that
// gesture on the touch list: a press at the screen's centre, a few frames of movement, a lift; or a
// still press held until super mode starts. Nothing is handed to the spellcaster directly, so the
// bot goes through the same recogniser, cool-down and rules as a person.
//
// Once the run has ended it waits a little (the results are revealed and read) and quits the
// program, so a headless run with --autoplay ends by itself.
#include <tuple>

#include "core/Element.h"
#include "engine/json/JsonMapper.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/AutoplayPlanner.h"

namespace earshot {

class Spellcaster;

class Autoplay : public engine::ComponentOf<Autoplay> {
public:
    // Read from the data asset "data/autoplay" (the defaults when it is missing).
    struct Settings {
        int moveFrames = 3;               // frames of movement between the press and the lift
        float swipeFraction = 0.25f;      // how far a swipe travels, of the screen height
        float quitAfterRunSeconds = 7.0f; // real seconds between the end of the run and quitting
        float thinkSeconds = 0.0f;        // game seconds of hesitation after each gesture (a slower player)

        static Settings Load();
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"moveFrames", &Settings::moveFrames},
                              Field{"swipeFraction", &Settings::swipeFraction},
                              Field{"quitAfterRunSeconds", &Settings::quitAfterRunSeconds},
                              Field{"thinkSeconds", &Settings::thinkSeconds}};
        }
    };

    Autoplay() { ReceiveUpdates(true); }
    explicit Autoplay(Settings s) : settings(s) { ReceiveUpdates(true); }

    // What the bot saw in the last frame it looked (for tests).
    const AutoplayView& LastView() const { return view; }

protected:
    void OnDestroy() override;
    void Update() override;

private:
    enum class Gesture { None, Swipe, Hold };

    void Look();
    void StartGesture(const AutoplayMove& move);
    void StepGesture();
    engine::Routine QuitAfterRun();

    Settings settings;
    AutoplayView view;
    Gesture gesture = Gesture::None;
    SwipeDirection direction = SwipeDirection::None;
    int gestureFrame = 0;
    int settleFrames = 0;
    double thinkUntil = 0;   // game time before which the bot does not start a gesture
    bool fingerDown = false;
    double lastCastTime = -1e9;
    Element lastChosen = Element::Fire;
    engine::Weak<Spellcaster> castWatch;
    engine::ListenerHandle castListener;
    engine::ListenerHandle chosenListener;
    bool quitting = false;
};

} // namespace earshot
