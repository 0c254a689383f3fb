#pragma once
// Every scene of the game, registered by name with the world:
//   "_preload"  the start-up object with the long-lived services (the first scene of the process)
//   "Splash", "Menu"
//   "Game"      the playing field (BuildGameScene), loaded with an environment scene beside it
//   "Caves", "Forest", "Cursed Forest", "Snow Forest", "Village"   the environment scenes
#include <string>

namespace engine {
class World;
class Scene;
} // namespace engine

namespace earshot {

void RegisterScenes(engine::World& world);

void BuildPreloadScene(engine::World& world, engine::Scene& scene);
void BuildSplashScene(engine::World& world, engine::Scene& scene);
void BuildMenuScene(engine::World& world, engine::Scene& scene);
void BuildEnvironmentScene(engine::World& world, engine::Scene& scene, const std::string& environment);

} // namespace earshot
