#pragma once
// Turns spawn instructions into enemies. Keeps a first-in first-out queue of instructions fed by
// the run's director, each with its enemy kinds looked up as it is queued, and one routine that
// works through it: wait, announce, pick a kind and a lane, clone the enemy on the run's lanes, and
// finally report that everything queued has been defeated. Live enemies sit under "Enemies", dying ones under "Dead Enemies", so the number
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
#include "player/RunContext.h"

namespace earshot {

class Enemy;
class Zadavozir;

class EnemyManager : public engine::ComponentOf<EnemyManager> {
public:
    EnemyManager() = default;
    // The enemy templates; each template's object name is the kind's name in spawn instructions.
    explicit EnemyManager(std::vector<Enemy*> templates, RunContextPtr run = nullptr)
        : enemyTemplates(std::move(templates)), run(std::move(run)) {}

    // Queues the instructions, looking their kinds up now: a kind the scene has no template for is
    // logged once (naming the file and key) and that pick spawns nothing, like a pause.
    void QueueEnemies(const std::vector<EnemySpawnData>& enemySpawnData);
    void StartSpawningEnemiesFromQueue();
    Enemy& SpawnEnemy(const Enemy& enemyTemplate, Lane lane, float difficultyMultiplier, float spawnDistance);
    Enemy& SpawnEnemy(const std::string& name, Lane lane, float difficultyMultiplier, float spawnDistance);
    // Throws KeyNotFoundError "Could not find enemy named '<name>'." for an unknown kind.
    const Enemy& GetEnemyTemplateByName(const std::string& name) const;

    // The run's lanes (RunContext::Lanes).
    engine::Vec3 GetSpawnPosition(Lane lane) const;
    engine::Vec3 GetEndPosition(Lane lane) const;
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

protected:
    void Awake() override;
    void Start() override;

private:
    // An instruction with its kinds' templates, in the order of its names (null: no such kind).
    struct QueuedSpawn {
        EnemySpawnData instruction;
        std::vector<const Enemy*> kinds;
    };

    engine::Routine SpawnEnemiesFromQueue();
    void HandleEnemyDeath(Enemy& enemy);
    // The kinds name some of their sounds (spawn and death calls, a trickster's lane calls) instead
    // of holding them; they are decoded here, before play, so that none is decoded mid-fight (a
    // hitch) and a long endless run's memory is all taken at its start.
    void DecodeNamedSounds();

    std::vector<Enemy*> enemyTemplates;
    RunContextPtr run;   // the run it spawns for: its voice lines, sounds and state
    std::optional<std::deque<QueuedSpawn>> enemySpawnQueue;
    std::map<std::string, const Enemy*, std::less<>> enemies;
    engine::SceneObject* enemiesParent = nullptr;
    engine::SceneObject* deadEnemiesParent = nullptr;
    std::vector<engine::Weak<Zadavozir>> friends;   // every friend spawned, while it exists
    engine::RoutineHandle spawnEnemiesFromQueue;
    bool spawnRoutineStarted = false;
    bool allEnemiesDefeated = false;
    int enemiesDefeated = 0;
};

} // namespace earshot
