#pragma once
// Turns spawn instructions into enemies. Keeps the three lanes' geometry, a first-in first-out
// queue of instructions fed by the run's director, and one routine that works through it: wait,
// announce, pick a kind and a lane, clone the enemy, and finally report that everything queued has
// been defeated. Live enemies sit under "Enemies", dying ones under "Dead Enemies", so the number
// of enemies still to beat is a child count.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/EnemySpawnData.h"
#include "core/Lane.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "player/LaneGeometry.h"
#include "player/RunContext.h"

namespace earshot {

class Enemy;
class Zadavozir;

class EnemyManager : public engine::ComponentOf<EnemyManager>, public LaneGeometry {
public:
    EnemyManager() = default;
    // The enemy templates; each template's object name is the kind's name in spawn instructions.
    explicit EnemyManager(std::vector<Enemy*> templates, RunContextPtr run = nullptr)
        : enemyTemplates(std::move(templates)), run(std::move(run)) {}

    void QueueEnemies(const std::vector<EnemySpawnData>& enemySpawnData);
    void StartSpawningEnemiesFromQueue();
    Enemy& SpawnEnemy(const Enemy& enemyTemplate, Lane lane, float difficultyMultiplier, float spawnDistance);
    Enemy& SpawnEnemy(const std::string& name, Lane lane, float difficultyMultiplier, float spawnDistance);
    // Throws KeyNotFoundError "Could not find enemy named '<name>'." for an unknown kind.
    const Enemy& GetEnemyTemplateByName(const std::string& name) const;

    engine::Vec3 GetSpawnPosition(Lane lane) override;
    engine::Vec3 GetEndPosition(Lane lane) override;
    // Live enemies (dying ones no longer count).
    int GetEnemyCount() const;
    // Ends the run's spawning and removes every live enemy at once, without death sequences.
    void KillAllEnemies();

    // The tea-bringing friend is on the field, alive or dying.
    bool ZadavozirExists() const;
    bool AllEnemiesDefeated() const { return allEnemiesDefeated; }
    int EnemiesDefeated() const { return enemiesDefeated; }
    // Pending instructions (for the trace and tests).
    size_t QueuedCount() const { return enemySpawnQueue ? enemySpawnQueue->size() : 0; }
    engine::SceneObject* EnemiesParent() const { return enemiesParent; }
    engine::SceneObject* DeadEnemiesParent() const { return deadEnemiesParent; }

    // The names of the three lane objects; each has two children, the spawn point and the end point.
    static constexpr const char* LANE_OBJECT_NAMES[3] = {"Left Lane", "Middle Lane", "Right Lane"};

protected:
    void Awake() override;
    void Start() override;

private:
    struct LanePoints {
        engine::Vec3 spawn;
        engine::Vec3 end;
    };

    engine::Routine SpawnEnemiesFromQueue();
    void HandleEnemyDeath(Enemy& enemy);
    void ReadLanes();
    // The kinds name some of their sounds (spawn and death calls, a trickster's lane calls) instead
    // of holding them; they are decoded here, before play, so that none is decoded mid-fight (a
    // hitch) and a long endless run's memory is all taken at its start.
    void DecodeNamedSounds();
    const LanePoints& Points(Lane lane);

    std::vector<Enemy*> enemyTemplates;
    RunContextPtr run;   // the run it spawns for: its voice lines, sounds and state
    std::optional<std::deque<EnemySpawnData>> enemySpawnQueue;
    std::map<std::string, const Enemy*, std::less<>> enemies;
    std::optional<std::map<Lane, LanePoints>> lanes;
    engine::SceneObject* enemiesParent = nullptr;
    engine::SceneObject* deadEnemiesParent = nullptr;
    std::vector<engine::Weak<Zadavozir>> friends;   // every friend spawned, while it exists
    engine::RoutineHandle spawnEnemiesFromQueue;
    bool spawnRoutineStarted = false;
    bool allEnemiesDefeated = false;
    int enemiesDefeated = 0;
};

} // namespace earshot
