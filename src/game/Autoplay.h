#pragma once
// The autoplay bot (--autoplay): plays a run the way a player's finger would. Each frame it reads
// what a player can hear (the live enemies with their lane, distance and weakness, its own spells
// in flight) and what it knows of its own hands (the spell order, the spell it chose, the time of
// its last cast, whether the gauge is charged), lets AutoplayPlanner pick a gesture, and plays that
// gesture on the touch list: a press at the screen's centre, a few frames of movement, a lift; or a
// still press held until super mode starts. Nothing is handed to the spellcaster directly, so the
// bot goes through the same recogniser, cool-down and rules as a person.
//
// The ear-only bot (--autoplay ears) plays the same way but does not look: what it knows of the
// enemies is what its EarListener makes of the mix as it leaves the mixer (a tap on the engine's
// output, after every volume and stereo setting), a reaction time late. It has learnt the enemies'
// sounds from their loop clips, and the sounds that are not enemies from theirs (the heralds, its
// own spells' sounds, the hits and deaths), so that these do not pass for loops; a herald tells it
// which element comes next. It follows each enemy it has heard: a heavy kind takes several hits,
// and one covered for a moment by the bot's own sounds is still there until its hits can have
// finished it. Of its own hands it knows what a player knows without looking: the
// spell order it was taught, which spells the level allows, the spell it chose, when it cast (and so
// which lanes it has just sent a spell down) and, by the gauge's chime, when the super spell is ready.
//
// Once the run has ended it waits a little (the results are revealed and read) and quits the
// program, so a headless run with --autoplay ends by itself.
#include <array>
#include <deque>
#include <memory>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "engine/json/JsonFields.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/AutoplayPlanner.h"
#include "player/EarListener.h"

namespace earshot {

class Spellcaster;

enum class AutoplayMode {
    State,   // reads the live enemies from the scene
    Ears,    // hears the mix, nothing else
};

class Autoplay : public engine::ComponentOf<Autoplay> {
public:
    // Read from the data asset "data/autoplay" (the defaults when it is missing).
    struct Settings {
        int moveFrames = 3;               // frames of movement between the press and the lift
        float swipeFraction = 0.25f;      // how far a swipe travels, of the screen height
        float quitAfterRunSeconds = 7.0f; // real seconds between the end of the run and quitting
        float thinkSeconds = 0.0f;        // game seconds of hesitation after each gesture (a slower player)
        // The hesitation is counted in real seconds, as a person's is, so a slowed game gives the
        // bot more game time to answer in.
        bool thinkInRealTime = false;
        // The ear-only bot.
        float reactionSeconds = 0.3f;     // from a sound reaching its ears to the bot knowing it
        float earListenEverySeconds = 0.25f;   // how often its ears pick the enemies out of the mix
        int earListensAlike = 2;          // listens in a row that must hear a sound alike before it is an enemy
        float spellFlightSeconds = 0.9f;  // after a cast, how long the bot waits for it to strike before trying that lane again

        static Settings Load();
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"moveFrames", &Settings::moveFrames},
                              Field{"swipeFraction", &Settings::swipeFraction},
                              Field{"quitAfterRunSeconds", &Settings::quitAfterRunSeconds},
                              Field{"thinkSeconds", &Settings::thinkSeconds},
                              Field{"thinkInRealTime", &Settings::thinkInRealTime},
                              Field{"reactionSeconds", &Settings::reactionSeconds},
                              Field{"earListenEverySeconds", &Settings::earListenEverySeconds},
                              Field{"earListensAlike", &Settings::earListensAlike},
                              Field{"spellFlightSeconds", &Settings::spellFlightSeconds}};
        }
    };

    Autoplay() { ReceiveUpdates(true); }
    explicit Autoplay(Settings s, AutoplayMode m = AutoplayMode::State) : settings(s), mode(m) { ReceiveUpdates(true); }

    AutoplayMode Mode() const { return mode; }
    // The ear-only bot's ears (null in the other mode, or before its first frame).
    const EarListener* Ears() const { return ears.get(); }

    // What the bot saw in the last frame it looked (for tests).
    const AutoplayView& LastView() const { return view; }

protected:
    void OnDestroy() override;
    void Update() override;

private:
    enum class Gesture { None, Swipe, Hold };

    void Look();
    void LookByEar(Spellcaster& caster);
    void StartListening();
    void TraceHeard(const std::vector<EarListener::Heard>& heard);
    void StartGesture(const AutoplayMove& move);
    void StepGesture();
    engine::Routine QuitAfterRun();

    struct Cast {
        Lane lane;
        Element element;
        double at;
    };

    // An enemy the ear-only bot has heard, from the first listen that heard it.
    struct Followed {
        Element element;
        Lane lane;
        double firstHeard;
        double lastHeard = firstHeard;
        int lives = 1;   // the good hits its kind takes
    };
    // How long a followed enemy not heard is remembered, and the casts kept to count its hits.
    static constexpr double kForgetSeconds = 4.0;
    // How long an enemy not heard is still aimed at, if its hits so far cannot have finished it.
    static constexpr double kHoldSeconds = 1.5;
    static constexpr double kCastMemorySeconds = 20.0;

    Settings settings;
    AutoplayMode mode = AutoplayMode::State;
    std::shared_ptr<EarListener> ears;   // shared so the component stays copyable; a copy shares the ears
    std::deque<Cast> recentCasts;   // the ear-only bot's own spells that may still be flying
    std::deque<Cast> castHistory;   // its casts of the last kCastMemorySeconds
    std::vector<Followed> followed;
    std::vector<int> livesByLoop;   // the good hits each learnt loop's kind takes, in the order learnt
    std::array<std::vector<Element>, 4> weaknessesByElement;   // by ElementClassifier::kElements
    AutoplayView view;
    Gesture gesture = Gesture::None;
    SwipeDirection direction = SwipeDirection::None;
    int gestureFrame = 0;
    int settleFrames = 0;
    double thinkUntil = 0;   // the time (ThinkClock) before which the bot does not start a gesture
    double ThinkClock() const;
    bool fingerDown = false;
    double lastCastTime = -1e9;
    Element lastChosen = Element::Fire;
    engine::Weak<Spellcaster> castWatch;
    engine::ListenerHandle castListener;
    engine::ListenerHandle chosenListener;
    bool quitting = false;
    nlohmann::json lastTracedHeard;   // what the last autoplay_heard line said
};

} // namespace earshot
