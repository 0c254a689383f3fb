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

void EnemyManager::Start() {
    ReadLanes();
    DecodeNamedSounds();
}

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

void EnemyManager::ReadLanes() {
    std::map<Lane, LanePoints> found;
    const Lane order[3] = {Lane::Left, Lane::Middle, Lane::Right};
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* laneObject = GetWorld().Find(LANE_OBJECT_NAMES[i]);
        assert(laneObject && laneObject->Children().size() >= 2 &&
               "the game scene needs \"Left Lane\", \"Middle Lane\" and \"Right Lane\", each with a spawn point "
               "and an end point as its first two children");
        found[order[i]] = {laneObject->Children()[0]->Position(), laneObject->Children()[1]->Position()};
    }
    lanes = std::move(found);
}

const EnemyManager::LanePoints& EnemyManager::Points(Lane lane) {
    // The lanes are read before the first frame; a caller that comes earlier (a scene script set up
    // in the same batch) reads them now.
    if (!lanes) ReadLanes();
    return lanes->at(lane);
}

engine::Vec3 EnemyManager::GetSpawnPosition(Lane lane) { return Points(lane).spawn; }
engine::Vec3 EnemyManager::GetEndPosition(Lane lane) { return Points(lane).end; }

void EnemyManager::QueueEnemies(const std::vector<EnemySpawnData>& enemySpawnData) {
    if (!enemySpawnQueue) enemySpawnQueue.emplace();
    for (const auto& d : enemySpawnData) enemySpawnQueue->push_back(d);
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
    StopRoutine(spawnEnemiesFromQueue);
    spawnRoutineStarted = true;
    spawnEnemiesFromQueue = StartRoutine(SpawnEnemiesFromQueue());
}

engine::Routine EnemyManager::SpawnEnemiesFromQueue() {
    std::shared_ptr<GuidedOutcome> guided;
    while (enemySpawnQueue && !enemySpawnQueue->empty()) {
        const EnemySpawnData instruction = enemySpawnQueue->front();
        enemySpawnQueue->pop_front();

        if (instruction.WaitForNoEnemies) co_await engine::WaitUntil([this] { return GetEnemyCount() == 0; });
        if (!instruction.StartVoiceLine.empty()) {
            if (run && run->run) run->run->SayVoiceLine(instruction.StartVoiceLine);
        }
        co_await engine::WaitSeconds(instruction.WaitTime);

        const Enemy* enemyTemplate = nullptr;
        std::string name;
        if (!instruction.EnemiesToSpawn.empty()) {
            const auto& names = instruction.EnemiesToSpawn;
            name = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
            try {
                enemyTemplate = &GetEnemyTemplateByName(name);
            } catch (const KeyNotFoundError& e) {
                // Bad content: the instruction names a kind the scene does not have. It is skipped like
                // a pause, so the rest of the level still comes and the level still ends.
                const std::string where = instruction.Source.empty()
                                              ? std::string("A spawn instruction")
                                              : instruction.Source + ", key \"" + instruction.SourceKey + ".EnemiesToSpawn\"";
                engine::Log::Once(engine::LogLevel::Warning, where + ": " + e.what() + " No enemy is spawned for it.");
            }
        }
        if (enemyTemplate) {
            if (!enemyTemplate->SpawnSfx().empty()) {
                const float length = RequireRun(run).Audio().PlaySfx(enemyTemplate->SpawnSfx(), 1.0f);
                co_await engine::WaitSeconds(length);
            }
            Lane lane = Lane::Middle;
            if (instruction.Lanes.empty()) {
                engine::Log::Once(engine::LogLevel::Warning,
                                  "A spawn instruction for '" + name + "' names no lane; it comes down the middle.");
            } else {
                const auto& laneNames = instruction.Lanes;
                const std::string& text =
                    laneNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(laneNames.size())))];
                if (auto named = LaneFromName(text)) {
                    lane = *named;
                } else {
                    const std::string where = instruction.Source.empty() ? "A spawn instruction" : instruction.Source;
                    engine::Log::Once(engine::LogLevel::Warning,
                                      where + ": the lane \"" + text +
                                          "\" is none of Left, Middle or Right; its enemies come down the middle.");
                }
            }
            Enemy& enemy = SpawnEnemy(*enemyTemplate, lane, instruction.DifficultyMultiplier, instruction.SpawnDistance);
            if (instruction.RepeatUntilBeaten) guided = GuidedOutcome::Follow(enemy);
        }

        if (!instruction.EndVoiceLine.empty()) {
            if (run && run->run) run->run->SayVoiceLine(instruction.EndVoiceLine);
        }

        if (guided) {
            co_await engine::WaitUntil([&guided] { return guided->Settled(); });
            const bool gotThrough = guided->GotThrough();
            guided.reset();
            if (gotThrough) {
                // The run is lost with the last life: nothing more is taught, nor praised.
                if (!run || !run->player || run->player->Lives() <= 0) co_return;
                if (!instruction.RetryVoiceLine.empty() && run->run) {
                    run->run->SayVoiceLine(instruction.RetryVoiceLine);
                    if (run->commentator) {
                        co_await engine::NextFrame{};
                        co_await engine::WaitUntil([this] { return !run->commentator->IsSpeaking(); });
                    }
                }
                enemySpawnQueue->push_front(instruction);
            }
        }
    }
    co_await engine::WaitUntil([this] { return GetEnemyCount() == 0; });
    allEnemiesDefeated = true;
}

Enemy& EnemyManager::SpawnEnemy(const Enemy& enemyTemplate, Lane lane, float difficultyMultiplier,
                                float spawnDistance) {
    engine::SceneObject& clone =
        GetWorld().Instantiate(enemyTemplate.Object(), GetSpawnPosition(lane), enemiesParent);
    Enemy* enemy = clone.GetComponent<Enemy>();
    assert(enemy && "an enemy template must carry an Enemy component");
    enemy->SetSpawner(this);
    std::erase_if(friends, [](const engine::Weak<Zadavozir>& z) { return !z; });
    for (Zadavozir* z : clone.GetComponentsInChildren<Zadavozir>(true)) friends.emplace_back(z);
    enemy->Initialize(lane, difficultyMultiplier, spawnDistance);
    enemy->OnDeath().Add([this](Enemy& e) { HandleEnemyDeath(e); });
    GameTrace::EnemySpawned(clone.Name(), lane, enemy->Distance());
    return *enemy;
}

Enemy& EnemyManager::SpawnEnemy(const std::string& name, Lane lane, float difficultyMultiplier, float spawnDistance) {
    return SpawnEnemy(GetEnemyTemplateByName(name), lane, difficultyMultiplier, spawnDistance);
}

const Enemy& EnemyManager::GetEnemyTemplateByName(const std::string& name) const {
    auto it = enemies.find(name);
    if (it == enemies.end()) throw KeyNotFoundError("Could not find enemy named '" + name + "'.");
    return *it->second;
}

void EnemyManager::HandleEnemyDeath(Enemy& enemy) {
    // Kept in the scene while its death sounds finish, but no longer one of the enemies to beat.
    enemy.Object().SetParent(deadEnemiesParent);
    ++enemiesDefeated;
    GameTrace::EnemyDied(enemy.Object().Name(), enemy.Lane());
}

int EnemyManager::GetEnemyCount() const {
    return enemiesParent ? static_cast<int>(enemiesParent->Children().size()) : 0;
}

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
        for (const engine::SceneObject* o = &z->Object(); o && o->ActiveSelf(); o = o->Parent()) {
            if (o == enemiesParent || o == deadEnemiesParent) return true;
        }
    }
    return false;
}

} // namespace earshot
