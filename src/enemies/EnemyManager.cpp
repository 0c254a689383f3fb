/*
 * Turns queued spawn instructions into enemies on the lanes and notes when they are all gone. Kind
 * names are resolved against the templates indexed in Awake as instructions are queued, so
 * queueing has to come after it; a routine then takes one instruction at a time, says its lines,
 * waits and clones a template. Which enemies are alive is kept in the scene tree: a clone starts
 * under one parent object and its death moves it to a second, so the live count is the first
 * parent's children.
 */
#include "enemies/EnemyManager.h"

#include <cassert>

#include "audio/Audio.h"
#include "core/KeyNotFoundError.h"
#include "core/GameTrace.h"
#include "enemies/Enemy.h"
#include "enemies/GuidedOutcome.h"
#include "enemies/Trickster.h"
#include "enemies/Zadavozir.h"
#include "player/Commentator.h"
#include "player/Player.h"
#include "player/RunStatus.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"

namespace earshot {

void EnemyManager::Awake() {
    for (Enemy* t : enemyTemplates) {
        assert(t && "EnemyManager: an enemy template is missing; configure every entry");
        enemies.try_emplace(t->Object().Name(), t);   // the first template of a name wins
    }
    enemiesParent = &GetWorld().CreateObject("Enemies");
    deadEnemiesParent = &GetWorld().CreateObject("Dead Enemies");
}

void EnemyManager::Start() { DecodeNamedSounds(); }

void EnemyManager::DecodeNamedSounds() {
    if (!run || !run->audio) return;   // a field without sound (some tests)
    const Audio& audio = *run->audio;
    for (Enemy* t : enemyTemplates) {
        if (!t) continue;
        if (!t->SpawnSfx().empty()) audio.GetSfx(t->SpawnSfx());
        if (!t->GetSettings().deathSfx.empty()) audio.GetSfx(t->GetSettings().deathSfx);
        if (auto* trickster = t->GetComponent<Trickster>()) {
            for (Lane lane : {Lane::Left, Lane::Middle, Lane::Right})
                for (const auto& name : trickster->LaneSwitchSounds(lane)) audio.GetSfx(name);
        }
    }
}

engine::Vec3 EnemyManager::GetSpawnPosition(Lane lane) const { return RequireRun(run).Lanes().GetSpawnPosition(lane); }
engine::Vec3 EnemyManager::GetEndPosition(Lane lane) const { return RequireRun(run).Lanes().GetEndPosition(lane); }

// Each name is looked up here, once, and its template kept at the same index in the entry's kinds.
// Queueing alone starts nothing, but a routine still working through the queue also takes what is
// appended.
void EnemyManager::QueueEnemies(const std::vector<EnemySpawnData>& enemySpawnData) {
    if (!enemySpawnQueue) enemySpawnQueue.emplace();
    for (const auto& d : enemySpawnData) {
        QueuedSpawn queued{d, {}};
        queued.kinds.reserve(d.EnemiesToSpawn.size());
        for (std::size_t i = 0; i < d.EnemiesToSpawn.size(); ++i) {
            const auto found = enemies.find(d.EnemiesToSpawn[i]);
            if (found == enemies.end()) {
                // Bad content: the instruction names a kind the scene does not have. Picking it spawns
                // nothing, like a pause, so the rest of the level still comes and the level still ends.
                const std::string where = d.Source.empty() ? std::string("A spawn instruction")
                                                           : d.Source + ", key \"" + d.SourceKey + ".EnemiesToSpawn[" +
                                                                 std::to_string(i) + "]\"";
                engine::Log::Once(engine::LogLevel::Warning, where + ": Could not find enemy named '" +
                                                                 d.EnemiesToSpawn[i] + "'. No enemy is spawned for it.");
            }
            // The null holds the unknown name's place in the draw: of three names with the second
            // unknown, the kinds are {A, null, C}, and drawing index 1 spawns nothing.
            queued.kinds.push_back(found == enemies.end() ? nullptr : found->second);
        }
        enemySpawnQueue->push_back(std::move(queued));
    }
    allEnemiesDefeated = false;
    // The entries' lines are decoded now rather than when each is said, mid-fight.
    if (run && run->commentator) {
        for (const auto& d : enemySpawnData) {
            run->commentator->PreloadVoiceLine(d.StartVoiceLine);
            run->commentator->PreloadVoiceLine(d.EndVoiceLine);
            run->commentator->PreloadVoiceLine(d.RetryVoiceLine);
        }
    }
}

void EnemyManager::StartSpawningEnemiesFromQueue() {
    // Two routines would take turns popping the same queue, so the earlier one ends first. An
    // instruction it had already popped is not resumed.
    StopRoutine(spawnEnemiesFromQueue);
    spawnRoutineStarted = true;
    spawnEnemiesFromQueue = StartRoutine(SpawnEnemiesFromQueue());
}

engine::Routine EnemyManager::SpawnEnemiesFromQueue() {
    std::shared_ptr<GuidedOutcome> guided;
    while (enemySpawnQueue && !enemySpawnQueue->empty()) {
        // A copy, because the entry is popped at once while its data is needed across the waits
        // below, and again if the instruction has to be repeated.
        const QueuedSpawn queued = enemySpawnQueue->front();
        enemySpawnQueue->pop_front();
        const EnemySpawnData& instruction = queued.instruction;

        if (instruction.WaitForNoEnemies) co_await engine::WaitUntil([this] { return GetEnemyCount() == 0; });
        if (!instruction.StartVoiceLine.empty()) {
            if (run && run->run) run->run->SayVoiceLine(instruction.StartVoiceLine);
        }
        // Counted from the moment the start line is requested, not from its end.
        co_await engine::WaitSeconds(instruction.WaitTime);

        const Enemy* enemyTemplate = nullptr;
        if (!queued.kinds.empty()) {
            const auto& kinds = queued.kinds;
            enemyTemplate = kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
        }
        if (enemyTemplate) {
            if (!enemyTemplate->SpawnSfx().empty()) {
                // The kind is announced first and the enemy is created once the sound's length has
                // passed.
                const float length = RequireRun(run).Audio().PlaySfx(enemyTemplate->SpawnSfx(), 1.0f);
                co_await engine::WaitSeconds(length);
            }
            Lane lane = Lane::Middle;
            if (instruction.Lanes.empty()) {
                engine::Log::Once(engine::LogLevel::Warning, "A spawn instruction for '" + enemyTemplate->Object().Name() +
                                                                 "' names no lane; it comes down the middle.");
            } else {
                const auto& lanes = instruction.Lanes;
                lane = lanes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lanes.size())))];
            }
            Enemy& enemy = SpawnEnemy(*enemyTemplate, lane, instruction.DifficultyMultiplier, instruction.SpawnDistance);
            if (instruction.RepeatUntilBeaten) guided = GuidedOutcome::Follow(enemy);
        }

        if (!instruction.EndVoiceLine.empty()) {
            if (run && run->run) run->run->SayVoiceLine(instruction.EndVoiceLine);
        }

        // Set only when this instruction spawned an enemy to be repeated until beaten, so one that
        // drew a null kind moves on without waiting.
        if (guided) {
            co_await engine::WaitUntil([&guided] { return guided->Settled(); });
            const bool gotThrough = guided->GotThrough();
            // Cleared before the next turn of the loop; otherwise a later instruction would be
            // judged by this enemy's outcome.
            guided.reset();
            if (gotThrough) {
                // The run is lost with the last life: nothing more is taught, nor praised.
                if (!run || !run->player || run->player->Lives() <= 0) co_return;
                if (!instruction.RetryVoiceLine.empty() && run->run) {
                    run->run->SayVoiceLine(instruction.RetryVoiceLine);
                    if (run->commentator) {
                        // A frame passes before silence is tested, so a line that has not begun
                        // yet is not taken for one that has ended.
                        co_await engine::NextFrame{};
                        co_await engine::WaitUntil([this] { return !run->commentator->IsSpeaking(); });
                    }
                }
                // Back at the front, the whole instruction runs again before any later one: its
                // start line, its wait and a fresh draw of kind and lane.
                enemySpawnQueue->push_front(queued);
            }
        }
    }
    co_await engine::WaitUntil([this] { return GetEnemyCount() == 0; });
    allEnemiesDefeated = true;
}

// The clone is created at the lane's spawn point, then Initialize moves it to the fraction
// spawnDistance of the way from the end point: 1 leaves it at the spawn point, 0.5 puts it
// halfway. The spawner is set before that, and the death handler is attached before the caller
// gets the enemy.
Enemy& EnemyManager::SpawnEnemy(const Enemy& enemyTemplate, Lane lane, float difficultyMultiplier,
                                float spawnDistance) {
    engine::SceneObject& clone =
        GetWorld().Instantiate(enemyTemplate.Object(), GetSpawnPosition(lane), enemiesParent);
    Enemy* enemy = clone.GetComponent<Enemy>();
    assert(enemy && "an enemy template must carry an Enemy component");
    enemy->SetSpawner(this);
    // Entries whose friend no longer exists are dropped at each spawn, which keeps the list from
    // growing through a long run.
    std::erase_if(friends, [](const engine::Weak<Zadavozir>& z) { return !z; });
    for (Zadavozir* z : clone.GetComponentsInChildren<Zadavozir>(true)) friends.emplace_back(z);
    enemy->Initialize(lane, difficultyMultiplier, spawnDistance);
    enemy->OnDeath().Add([this](Enemy& e) { HandleEnemyDeath(e); });
    // Distance is measured between the end points that Initialize sets; asked earlier, it would
    // return 0.
    GameTrace::EnemySpawned(clone.Name(), lane, enemy->Distance());
    return *enemy;
}

// Unlike a queued instruction, an unknown name throws KeyNotFoundError here.
Enemy& EnemyManager::SpawnEnemy(const std::string& name, Lane lane, float difficultyMultiplier, float spawnDistance) {
    return SpawnEnemy(GetEnemyTemplateByName(name), lane, difficultyMultiplier, spawnDistance);
}

const Enemy& EnemyManager::GetEnemyTemplateByName(const std::string& name) const {
    auto it = enemies.find(name);
    if (it == enemies.end()) throw KeyNotFoundError("Could not find enemy named '" + name + "'.");
    return *it->second;
}

// Runs inside the enemy's death sequence, so the live count falls at once, even while the body
// stays. Enemy::Die raises no death event, so enemies removed that way alone are not added to
// enemiesDefeated.
void EnemyManager::HandleEnemyDeath(Enemy& enemy) {
    // Kept in the scene while its death sounds finish, but no longer one of the enemies to beat.
    enemy.Object().SetParent(deadEnemiesParent);
    ++enemiesDefeated;
    GameTrace::EnemyDied(enemy.Object().Name(), enemy.Lane());
}

int EnemyManager::GetEnemyCount() const {
    return enemiesParent ? static_cast<int>(enemiesParent->Children().size()) : 0;
}

// Does nothing before spawning has first started or outside gameplay. The routine is stopped
// before the field is cleared, so it cannot add another enemy, and the flag is set here because
// the stopped routine no longer will. Enemies go through Die, without death sounds or points;
// bodies already moved to the dead parent stay.
void EnemyManager::KillAllEnemies() {
    if (!spawnRoutineStarted || !run || !run->InGameplay()) return;
    StopRoutine(spawnEnemiesFromQueue);
    if (enemySpawnQueue) enemySpawnQueue->clear();
    allEnemiesDefeated = true;
    for (Enemy* enemy : enemiesParent->GetComponentsInChildren<Enemy>()) enemy->Die();
}

} // namespace earshot

namespace earshot {

bool EnemyManager::ZadavozirExists() const {
    // Every friend came in through SpawnEnemy, so only those are looked at, not the whole field:
    // one counts while it and the objects above it, up to one of the two parents, are active.
    for (const auto& weak : friends) {
        const Zadavozir* z = weak.Get();
        if (!z || z->IsDestroyed()) continue;
        // Climbs from the friend towards the root and gives up at the first inactive object. A
        // friend that has died still counts while its body lies under the dead parent.
        for (const engine::SceneObject* o = &z->Object(); o && o->ActiveSelf(); o = o->Parent()) {
            if (o == enemiesParent || o == deadEnemiesParent) return true;
        }
    }
    return false;
}

} // namespace earshot
