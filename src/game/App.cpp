#include "game/App.h"

#include <cstdio>
#include <cstdlib>

#include "audio/Audio.h"
#include "content/Hats.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "content/Unlocks.h"
#include "core/HatId.h"
#include "core/WizardingHat.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/World.h"
#include "input/TouchInput.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {
namespace {
struct Slots {
    engine::Weak<earshot::TouchInput> touchInput;
    engine::Weak<earshot::SceneSwitcher> sceneSwitcher;
    engine::Weak<earshot::Audio> audio;
    engine::Weak<earshot::Levels> levels;
    engine::Weak<earshot::Hats> hats;
    engine::Weak<earshot::Preferences> preferences;
    engine::Weak<earshot::Unlocks> unlocks;
    std::shared_ptr<const Level> selectedLevel;
    std::shared_ptr<const WizardingHat> selectedHat;
    bool practiceRun = false;
};
// Created on first use, so setters and accessors work at any point of start-up.
Slots& S() {
    static Slots slots;
    return slots;
}

// A missing service is a wiring mistake; stop in every build type with a message naming the fix.
template <class T> T& Require(T* service, const char* what) {
    // The text in what is printed both as the accessor's name and after "Set", so it must match
    // the two methods: "Levels" yields App::Levels() and App::SetLevels.
    if (!service) {
        std::fprintf(stderr, "App::%s() is empty: add the service to the \"_preload\" object, or register it with "
                             "App::Set%s in the test.\n", what, what);
        std::abort();
    }
    return *service;
}
} // namespace

// These accessors never return an empty service; where one is optional, ask the matching Has
// method first.
earshot::TouchInput& App::TouchInput() { return Require(S().touchInput.Get(), "TouchInput"); }
earshot::Levels& App::Levels() { return Require(S().levels.Get(), "Levels"); }
earshot::Hats& App::Hats() { return Require(S().hats.Get(), "Hats"); }
earshot::SceneSwitcher& App::SceneSwitcher() { return Require(S().sceneSwitcher.Get(), "SceneSwitcher"); }
earshot::Audio& App::Audio() { return Require(S().audio.Get(), "Audio"); }
earshot::Preferences& App::Preferences() { return Require(S().preferences.Get(), "Preferences"); }
earshot::Unlocks& App::Unlocks() { return Require(S().unlocks.Get(), "Unlocks"); }

bool App::HasTouchInput() { return S().touchInput.Get() != nullptr; }
bool App::HasLevels() { return S().levels.Get() != nullptr; }
bool App::HasHats() { return S().hats.Get() != nullptr; }
bool App::HasSceneSwitcher() { return S().sceneSwitcher.Get() != nullptr; }
bool App::HasAudio() { return S().audio.Get() != nullptr; }
bool App::HasPreferences() { return S().preferences.Get() != nullptr; }
bool App::HasUnlocks() { return S().unlocks.Get() != nullptr; }

// The setters take no ownership: the caller keeps the service alive, and passing null empties the
// slot. The earshot:: prefix is needed because inside App the method names hide the classes of the
// same name.
void App::SetTouchInput(earshot::TouchInput* service) { S().touchInput = service; }
void App::SetLevels(earshot::Levels* service) { S().levels = service; }
void App::SetHats(earshot::Hats* service) { S().hats = service; }
void App::SetSceneSwitcher(earshot::SceneSwitcher* service) { S().sceneSwitcher = service; }
void App::SetAudio(earshot::Audio* service) { S().audio = service; }
void App::SetPreferences(earshot::Preferences* service) { S().preferences = service; }
void App::SetUnlocks(earshot::Unlocks* service) { S().unlocks = service; }

const std::shared_ptr<const Level>& App::SelectedLevel() { return S().selectedLevel; }
void App::SetSelectedLevel(std::shared_ptr<const Level> level) { S().selectedLevel = std::move(level); }
bool App::PracticeRun() { return S().practiceRun; }
void App::SetPracticeRun(bool practice) { S().practiceRun = practice; }
const std::shared_ptr<const WizardingHat>& App::SelectedHat() { return S().selectedHat; }
void App::SetSelectedHat(std::shared_ptr<const WizardingHat> hat) { S().selectedHat = std::move(hat); }

// Empties every slot and drops the shares in the level and hat; the services themselves are not
// destroyed.
void App::Clear() { S() = Slots{}; }

void App::Awake() {
    // Only the look-up: each service runs its own creation steps, whatever this order.
    auto& slots = S();
    // Each slot is overwritten, so a service registered earlier is dropped if this object has no
    // such component.
    slots.touchInput = GetComponent<earshot::TouchInput>();
    slots.levels = GetComponent<earshot::Levels>();
    slots.hats = GetComponent<earshot::Hats>();
    slots.sceneSwitcher = GetComponent<earshot::SceneSwitcher>();
    slots.audio = GetComponent<earshot::Audio>();
    slots.preferences = GetComponent<earshot::Preferences>();
    slots.unlocks = GetComponent<earshot::Unlocks>();
    // The services that read one another get their peers here, so none of them reads the registry.
    if (auto* switcher = slots.sceneSwitcher.Get()) {
        if (auto* touch = slots.touchInput.Get()) switcher->UseTouchInput(*touch);
    }
    if (auto* prefs = slots.preferences.Get()) {
        if (auto* levels = slots.levels.Get()) prefs->UseLevels(*levels);
    }
    if (auto* hats = slots.hats.Get()) {
        // Hats needs both peers at once, so with just one of them it gets neither.
        if (slots.preferences.Get() && slots.levels.Get()) hats->UseServices(*slots.preferences.Get(), *slots.levels.Get());
        // The catalogue always holds hat 0 (a stand-in when its file is missing): worn from the start.
        slots.selectedHat = hats->GetHat(HatNumber(HatId::ApprenticeCap));
    }
}

void App::Start() {
    auto& world = GetWorld();
    auto& preferences = Preferences();
    const std::string& version = world.App().Version();
    if (preferences.BuildVersion() != version) {
        preferences.SetBuildVersion(version);
        preferences.SaveChanges();
    }
    if (auto* hats = S().hats.Get(); hats && HasLevels()) {
        // Hats earned in a run that ended before they were unlocked (the game closed during it),
        // and the hat the player chose: worn in every run from the first, not only once the hat
        // page has been opened.
        hats->CheckHatUnlocks();
        if (auto worn = hats->StoredHat()) S().selectedHat = std::move(worn);
    }
    auto& reader = engine::ScreenReader::Get();
    // The speech language and the digit grouping are the chosen language's (Languages).
    // The player's pace from the first word on (the reader hands it to whichever voice speaks).
    reader.SetSpeechRate(preferences.SpeechRate());
    reader.SetShortDescriptions(preferences.ShortAnnouncements());
    Audio().SetMusicVolume(preferences.MusicVolume());
    // The player's other sound settings, so the splash already sounds as they chose.
    Audio().SetEffectsVolume(preferences.EffectsVolume());
    Audio().SetSpeechVolume(preferences.SpeechVolume());
    Audio().SetMono(preferences.MonoAudio());
    // A stored headphone mode whose file has gone keeps stereo for this run (logged once), and
    // stays chosen for the next. The file is read beside the splash, never before its first frame.
    Audio().StartHeadphones(preferences.Headphones(), preferences.HrtfFile());
    world.LoadScene(FIRST_SCENE, engine::LoadMode::Single);
    world.App().SetScreenSleep(engine::ScreenSleep::NeverSleep);
}

} // namespace earshot
