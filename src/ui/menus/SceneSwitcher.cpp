#include "ui/menus/SceneSwitcher.h"

#include <algorithm>

#include "content/Level.h"
#include "core/GameTrace.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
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
    StartRoutine(FadeToScene(sceneName));
}

void SceneSwitcher::SwitchToGameScene(const Level& level) { SwitchToScene(GAME_SCENE, {level.Environment}); }

void SceneSwitcher::AddSceneLoadedAction(std::function<void()> action) {
    if (action) sceneLoadedActions.push_back(std::move(action));
}

engine::Routine SceneSwitcher::FadeToScene(std::string sceneName) {
    if (Fader* fader = faderInScene.Get()) {
        fader->FadeOut(0);
        co_await engine::WaitWhile([this] { return Fading(); });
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
