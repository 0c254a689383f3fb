#pragma once
// The playing field of the game scene, built from the combat data: the three lanes with their
// spawn and end points, the camera, the player (lives, spellcaster, super gauge, the listener and
// its voices), the controller object (game manager, enemy manager, score, performance) and the
// enemy and spell templates. The "Game" scene builds it, and so do tests, from the same data.
#include <vector>

#include "player/RunContext.h"
#include "scenes/CombatData.h"

namespace engine {
class World;
class SceneObject;
} // namespace engine

namespace earshot {

class Enemy;
class EnemyManager;
class GameManager;
class Player;
class SfxLibrary;

struct SpellTemplates {
    engine::SceneObject* earth = nullptr;
    engine::SceneObject* fire = nullptr;
    engine::SceneObject* lightning = nullptr;
    engine::SceneObject* water = nullptr;
    engine::SceneObject* elementless = nullptr;
};

struct CombatField {
    GameManager* gameManager = nullptr;
    EnemyManager* enemyManager = nullptr;
    Player* player = nullptr;
    engine::SceneObject* camera = nullptr;
    std::vector<Enemy*> enemyTemplates;
    SpellTemplates spellTemplates;
    // What every combat component of this run was handed.
    RunContextPtr run;
};

CombatField BuildCombatField(engine::World& world, const CombatConfig& config, SfxLibrary& sfx);

// The run's context with the services and selections of the start-up object's registry (App); the
// field builder fills in the scene's collaborators as it creates them.
RunContextPtr MakeRunContext();

// The templates alone (the field builder uses them; tests of single kinds may too). They carry the
// run to every enemy and spell cloned from them.
std::vector<Enemy*> BuildEnemyTemplates(engine::World& world, const CombatConfig& config, SfxLibrary& sfx,
                                        const RunContextPtr& run);
// A slot whose spell the file does not give stays empty (that spell cannot be chosen).
SpellTemplates BuildSpellTemplates(engine::World& world, const CombatConfig& config, SfxLibrary& sfx,
                                   const RunContextPtr& run);

} // namespace earshot
