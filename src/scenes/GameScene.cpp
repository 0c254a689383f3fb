#include "scenes/GameScene.h"

#include "engine/scene/World.h"
#include "scenes/CombatField.h"
#include "scenes/SfxLibrary.h"

namespace earshot {

void BuildGameScene(engine::World& world, engine::Scene&) {
    BuildCombatField(world, CombatConfig::Load(), SfxLibrary::Shared());
}

} // namespace earshot
