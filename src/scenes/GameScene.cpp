/*
 * Builds the field before the overlays, because the overlays attach to its controller, read the
 * camera's resting position and add the commentator to its run context.
 */
#include "scenes/GameScene.h"

#include "engine/scene/World.h"
#include "scenes/CombatField.h"
#include "scenes/GameSceneOverlays.h"
#include "scenes/SfxLibrary.h"

namespace earshot {

void BuildGameScene(engine::World& world, engine::Scene&) {
    CombatField field = BuildCombatField(world, CombatConfig::Load(), SfxLibrary::Shared());
    BuildGameOverlays(world, field);
}

} // namespace earshot
