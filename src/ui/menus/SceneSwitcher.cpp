#include "ui/menus/SceneSwitcher.h"

#include <algorithm>

#include "content/Level.h"
#include "core/GameTrace.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/resources/AssetPacks.h"
#include "engine/scene/World.h"
#include "input/TouchInput.h"
#include "ui/menus/Fader.h"

namespace earshot {

SceneSwitcher::SceneSwitcher(engine::SceneObject* faderTemplate) : faderTemplate(faderTemplate) {}

bool SceneSwitcher::Fading() const {
    const Fader* fader = faderInScene.Get();
    return fader && fader->Fading();
}

void SceneSwitcher::OnEnable() {
    loadedListener = GetWorld().OnSceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneSwitcher::OnDisable() { GetWorld().OnSceneLoaded.Remove(loadedListener); }

void SceneSwitcher::SwitchToScene(const std::string& sceneName, const std::vector<std::string>& additiveSceneNames) {
    Begin(sceneName, additiveSceneNames, {}, {});
}

void SceneSwitcher::Begin(const std::string& sceneName, const std::vector<std::string>& additiveSceneNames,
                          std::vector<std::string> needed, std::string what) {
    if (switching) return;
    if (!GetWorld().HasScene(sceneName)) {
        engine::Log::Error("Scene switch to '" + sceneName + "' ignored: no scene of that name is registered.");
        return;
    }
    engine::ScreenReader::Get().PauseReading();
    SetTouchInputEnabled(false);
    for (const auto& name : additiveSceneNames) {
        if (!name.empty()) additiveScenes.push_back(name);
    }
    GameTrace::SceneSwitch(sceneName, additiveScenes);
    // Set before the routine starts: its first steps run inside StartRoutine, and a second
    // request from those steps (or from the same frame) must already find the switch under way.
    switching = true;
    StartRoutine(FadeToScene(sceneName, std::move(needed), std::move(what)));
}

void SceneSwitcher::SwitchToGameScene(const Level& level) {
    std::vector<std::string> needed;
    if (packs && !switching) {
        needed = packIndex.ForLevel(level.Index, languageOf ? languageOf() : std::string());
        for (const auto& pack : needed) packs->Request(pack);
        // The music and the ambience come when they come: the level starts without them.
        const std::string& ambience = level.Ambience.empty() ? level.Environment : level.Ambience;
        for (const auto& pack : {packIndex.ForClip("Music", level.Music), packIndex.ForClip("Ambience", ambience)}) {
            if (!pack.empty()) packs->Request(pack);
        }
    }
    Begin(GAME_SCENE, {level.Environment}, std::move(needed), "Level " + std::to_string(level.Index));
}

bool SceneSwitcher::AnyLoading(const std::vector<std::string>& needed) const {
    return std::any_of(needed.begin(), needed.end(),
                       [this](const std::string& pack) { return packs->State(pack) == engine::PackState::Loading; });
}

std::string SceneSwitcher::FailedPack(const std::vector<std::string>& needed) const {
    for (const auto& pack : needed) {
        if (packs->State(pack) == engine::PackState::Failed) {
            const std::string why = packs->Failure(pack);
            return why.empty() ? pack : why;
        }
    }
    return {};
}

void SceneSwitcher::AddSceneLoadedAction(std::function<void()> action) {
    if (action) sceneLoadedActions.push_back(std::move(action));
}

engine::Routine SceneSwitcher::FadeToScene(std::string sceneName, std::vector<std::string> needed, std::string what) {
    if (Fader* fader = faderInScene.Get()) {
        fader->FadeOut(0);
        co_await engine::WaitWhile([this] { return Fading(); });
    }
    if (!needed.empty() && packs) {
        // The screen is covered; the packs come in while frames go on. A moment's wait is silent.
        const auto& time = GetWorld().Time();
        const double started = time.RealTime();
        bool noticed = false;
        while (AnyLoading(needed) && time.RealTime() - started < LOADING_DEADLINE) {
            if (!noticed && time.RealTime() - started >= LOADING_NOTICE_AFTER) {
                noticed = true;
                GameTrace::Loading(what, true);
                engine::ScreenReader::Get().Speak(LOADING_TEXT);
            }
            co_await engine::WaitRealSeconds(0);
        }
        std::string failure = FailedPack(needed);
        if (failure.empty() && AnyLoading(needed)) failure = "its download took too long";
        if (noticed) GameTrace::Loading(what, false);
        if (!failure.empty()) {
            // Back to the menu, where the player was: nothing of the run had started.
            const std::string text = what + " could not be loaded: " + failure + ". Back to the menu.";
            engine::Log::Warning(text);
            engine::SpeakOptions options;
            options.interruptible = false;
            engine::ScreenReader::Get().Speak(text, options);
            additiveScenes.clear();
            sceneName = MENU_SCENE;
        }
    }
    GetWorld().LoadScene(sceneName, engine::LoadMode::Single);
}

void SceneSwitcher::OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode) {
    auto& world = GetWorld();
    if (mode == engine::LoadMode::Single) {
        // The list stays as it is: each additive load removes its own entry when it is in.
        std::erase_if(additiveScenes, [&](const std::string& name) {
            if (world.HasScene(name)) return false;
            engine::Log::Error("The scene '" + name + "' to load beside '" + scene.Name() +
                               "' is not registered; going on without it (check the level's Environment).");
            return true;
        });
        for (const auto& name : additiveScenes) world.LoadScene(name, engine::LoadMode::Additive);
    } else {
        auto it = std::find(additiveScenes.begin(), additiveScenes.end(), scene.Name());
        if (it != additiveScenes.end()) additiveScenes.erase(it);
    }
    if (!additiveScenes.empty()) return;

    SetTouchInputEnabled(true);
    engine::ScreenReader::Get().ResumeReading();
    if (!engine::Approximately(world.Time().TimeScale(), 1.0f)) world.Time().SetTimeScale(1.0f);

    if (Fader* own = world.FindObjectOfType<Fader>(); own && !faderInScene.Get()) {
        // A scene that brings its own fader keeps it, and the switcher fades out through it next
        // time (the previous scene's fader is gone with its scene).
        faderInScene = own;
    } else if (scene.Name() != PRELOAD_SCENE && !own) {
        if (const engine::SceneObject* templ = faderTemplate.Get()) {
            engine::SceneObject& clone = world.Instantiate(*templ);
            faderInScene = clone.GetComponent<Fader>();
            if (Fader* fader = faderInScene.Get()) fader->FadeIn(FADE_IN_DELAY);
        } else {
            engine::Log::Once(engine::LogLevel::Warning, "SceneSwitcher has no fader template; scenes change without a fade.");
        }
    }
    switching = false;

    // Actions added by these callbacks wait for the next switch.
    auto actions = std::move(sceneLoadedActions);
    sceneLoadedActions.clear();
    for (auto& action : actions) action();
}

void SceneSwitcher::SetTouchInputEnabled(bool enabled) {
    if (TouchInput* input = touchInput.Get()) input->SetEnabled(enabled);
}

} // namespace earshot
