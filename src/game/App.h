#pragma once
// The service registry: the long-lived services of the "_preload" object, published to every scene,
// and the two pieces of play state that cross scenes (the selected level and hat).
//
// When the component wakes it looks up the seven services on its own object and publishes them (a
// service missing there leaves its slot empty). A slot whose component was destroyed reads as
// empty. Asking for an empty service slot is a programmer's mistake and stops with a message;
// tests register what they use with the setters and call Clear() after.
//
// Before its first frame it runs the app's start-up: the build version is stored (and the
// settings saved) when it differs from the stored one, hats earned but not yet unlocked are
// unlocked and the stored hat is worn, the screen reader speaks English at the stored speech rate,
// the stored music volume is applied, "Splash" is loaded as the only scene, and the screen is kept
// awake.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace earshot {

class TouchInput;
class Levels;
class Hats;
class SceneSwitcher;
class Audio;
class Preferences;
class Unlocks;
struct Level;
struct WizardingHat;

class App : public engine::ComponentOf<App> {
public:
    static earshot::TouchInput& TouchInput();
    static earshot::Levels& Levels();
    static earshot::Hats& Hats();
    static earshot::SceneSwitcher& SceneSwitcher();
    static earshot::Audio& Audio();
    static earshot::Preferences& Preferences();
    static earshot::Unlocks& Unlocks();

    // Whether a service is registered (for code that may run without the start-up object).
    static bool HasTouchInput();
    static bool HasLevels();
    static bool HasHats();
    static bool HasSceneSwitcher();
    static bool HasAudio();
    static bool HasPreferences();
    static bool HasUnlocks();

    static void SetTouchInput(earshot::TouchInput* service);
    static void SetLevels(earshot::Levels* service);
    static void SetHats(earshot::Hats* service);
    static void SetSceneSwitcher(earshot::SceneSwitcher* service);
    static void SetAudio(earshot::Audio* service);
    static void SetPreferences(earshot::Preferences* service);
    static void SetUnlocks(earshot::Unlocks* service);

    // The level to play: a catalogue record (shared, never changed) or a generated endless level.
    static const std::shared_ptr<const Level>& SelectedLevel();
    static void SetSelectedLevel(std::shared_ptr<const Level> level);
    // The selected story level is played as practice: lives never run out, nothing is kept.
    // Chosen with the level (the level select's Practice switch); a restart or the next level keeps it.
    static bool PracticeRun();
    static void SetPracticeRun(bool practice);
    // The worn hat: hat 0 once the catalogue is registered, the player's stored choice from the
    // start-up on. Null before that.
    static const std::shared_ptr<const WizardingHat>& SelectedHat();
    static void SetSelectedHat(std::shared_ptr<const WizardingHat> hat);

    // Empties every slot (between tests).
    static void Clear();

    // The scene the start-up loads.
    static constexpr const char* FIRST_SCENE = "Splash";

protected:
    void Awake() override;
    void Start() override;
};

} // namespace earshot
