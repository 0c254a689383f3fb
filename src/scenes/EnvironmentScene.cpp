#include "engine/scene/World.h"
#include "scenes/Scenes.h"

namespace earshot {

// The scenery of a level, loaded beside "Game". For now it holds one empty root named after the
// environment; the level's ambience is started by the game scene, not here.
void BuildEnvironmentScene(engine::World& world, engine::Scene&, const std::string& environment) {
    world.CreateObject(environment + " Scenery");
}

} // namespace earshot
