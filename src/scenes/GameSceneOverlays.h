#pragma once
// The story half of the "Game" scene: the level controller and the commentator beside the playing
// field, and the in-game overlays (intro, HUD, pause, dead, post-game, post-endless) with the
// overlay switch, their buttons bound to the game scene controller's operations.
namespace engine {
class World;
}

namespace earshot {

struct CombatField;

void BuildGameOverlays(engine::World& world, CombatField& field);

} // namespace earshot
