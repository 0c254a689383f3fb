/*
 * Ties each scene name to its builder in the world, with one entry for each name in
 * Level::Environments.
 */
#include "scenes/Scenes.h"

#include <string>

#include "content/Level.h"
#include "engine/scene/World.h"
#include "scenes/GameScene.h"

namespace earshot {

void RegisterScenes(engine::World& world) {
    world.RegisterScene("_preload", BuildPreloadScene);
    world.RegisterScene("Splash", BuildSplashScene);
    world.RegisterScene("Menu", BuildMenuScene);
    world.RegisterScene("Game", BuildGameScene);
    for (std::string_view environment : Level::Environments) {
        std::string name(environment);
        // The lambda keeps its own copy of the name, since the loop's string is gone by the time a
        // scene is loaded.
        world.RegisterScene(name, [name](engine::World& w, engine::Scene& s) { BuildEnvironmentScene(w, s, name); });
    }
}

} // namespace earshot
