#pragma once
// Every change of scene after start-up goes through here: the screen fades out, touch input and
// the screen reader's reading pause, the new main scene loads together with the scenes that go
// beside it (the game scene's environment), and when the last of them is in, input and reading
// come back, the time scale returns to 1, a fresh fader is cloned into the new scene and fades
// in, and the one-shot scene-loaded actions run.
//
// A long-lived service of the start-up object; its routine survives the scene
// change because its object does. It also sees loads it did not ask for (the start-up's "Splash"),
// and completes them the same way.
//
// A request made while a switch is under way is dropped, not queued. A scene name that is not
// registered is logged and skipped (a main scene: the request is dropped; a scene beside it: the
// switch completes without it), so a bad level file never leaves the screen covered and input off.
#include <functional>
#include <string>
#include <vector>

#include "content/PackIndex.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Weak.h"
#include "input/TouchInput.h"

namespace engine {
class AssetPacks;
}

namespace earshot {

class TouchInput;

class Fader;
struct Level;

class SceneSwitcher : public engine::ComponentOf<SceneSwitcher> {
public:
    // The gestures it switches off during a fade (handed in by the start-up).
    void UseTouchInput(TouchInput& input) { touchInput = &input; }
    // Where a level's assets come from and which packs it needs, and the player's language, whose
    // voice lines a level also needs (handed in by the start-up). Without them every level is played
    // from what is on disk.
    void UsePacks(engine::AssetPacks& assetPacks, PackIndex index, std::function<std::string()> language = {}) {
        packs = &assetPacks;
        packIndex = std::move(index);
        languageOf = std::move(language);
    }

    // The scene that holds the start-up object; it gets no fader.
    static constexpr const char* PRELOAD_SCENE = "_preload";
    static constexpr const char* GAME_SCENE = "Game";
    // Real seconds between the new scene's first drawn frames and the start of its fade-in.
    static constexpr float FADE_IN_DELAY = 0.1f;
    // Real seconds a level's packs may take before "Loading" is said and shown, and before the wait
    // is given up and the player is taken back to the menu.
    static constexpr double LOADING_NOTICE_AFTER = 0.5;
    static constexpr double LOADING_DEADLINE = 60.0;
    static constexpr const char* LOADING_TEXT = "Loading";
    static constexpr const char* MENU_SCENE = "Menu";

    // faderTemplate: the fader object template (an engine template carrying a Fader), cloned into
    // every scene the switcher completes. It must outlive the start-up scene (DontDestroyOnLoad).
    explicit SceneSwitcher(engine::SceneObject* faderTemplate = nullptr);

    // Fades out and loads sceneName alone, then each non-empty name of additiveSceneNames beside it.
    void SwitchToScene(const std::string& sceneName, const std::vector<std::string>& additiveSceneNames = {});
    // "Game" with the level's environment scene beside it, once the level's packs are in (at once
    // on the desktop). If they cannot be had, what failed is said and the menu loads instead; the
    // level's music is asked for too but never waited for.
    void SwitchToGameScene(const Level& level);
    // Runs once, when the next switch has completed (after Switching() has become false).
    void AddSceneLoadedAction(std::function<void()> action);

    bool Switching() const { return switching; }
    // The current scene's fader is fading (false before the first fader exists).
    bool Fading() const;
    // The fader of the current scene, or nullptr.
    Fader* FaderInScene() const { return faderInScene.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Weak<TouchInput> touchInput;
    engine::AssetPacks* packs = nullptr;
    PackIndex packIndex;
    std::function<std::string()> languageOf;
    void Begin(const std::string& sceneName, const std::vector<std::string>& additiveSceneNames,
               std::vector<std::string> needed, std::string what);
    engine::Routine FadeToScene(std::string sceneName, std::vector<std::string> needed = {}, std::string what = {});
    // The first of the packs that failed, with what went wrong; "" while all are ready or loading.
    std::string FailedPack(const std::vector<std::string>& needed) const;
    bool AnyLoading(const std::vector<std::string>& needed) const;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);
    void SetTouchInputEnabled(bool enabled);

    engine::Weak<engine::SceneObject> faderTemplate;
    engine::Weak<Fader> faderInScene;
    std::vector<std::string> additiveScenes;
    bool switching = false;
    std::vector<std::function<void()>> sceneLoadedActions;
    engine::ListenerHandle loadedListener;
};

} // namespace earshot
