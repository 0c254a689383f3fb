#include "scenes/GameScene.h"

#include "engine/scene/World.h"

namespace earshot {

// The playing field is built here as the gameplay arrives.
void BuildGameScene(engine::World& world, engine::Scene&) { (void)world; }

} // namespace earshot
