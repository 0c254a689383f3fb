#pragma once
// The "Game" scene: the three lanes, the player, the run's controllers and overlays, and the enemy
// and spell templates. The selected level's environment scene is loaded beside it.

namespace engine {
class World;
class Scene;
} // namespace engine

namespace earshot {

void BuildGameScene(engine::World& world, engine::Scene& scene);

} // namespace earshot
