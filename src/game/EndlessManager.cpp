#include "game/EndlessManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/Level.h"
#include "content/Preferences.h"
#include "core/GameTrace.h"
#include "core/SoundNames.h"
#include "enemies/EnemyManager.h"
#include "engine/math/Random.h"
#include "engine/time/FrameTime.h"
#include "game/GameManager.h"
#include "player/Commentator.h"
#include "player/HatRules.h"
#include "player/Player.h"
#include "player/Spellcaster.h"
#include "player/Score.h"

namespace earshot {
namespace {

constexpr float OPENING_WAIT = 2.0f;          // the chunk's first elementals, once the field is clear
constexpr float MIN_WAIT = 2.0f;              // the shortest wait between a chunk's spawns
constexpr float FIRST_WAIT = 10.0f;           // the wait of the first chunk
constexpr float WAIT_STEP = -0.72727275f;     // 8/11 s less per cleared chunk, as a float
constexpr float TANK_CHANCE = 0.5f;           // a draw above this sends tanks instead of elementals
constexpr float EARLY_TANKS_WAIT = 3.5f;      // the closing tanks of chunks 1 to 3
constexpr float BOSS_WAIT = 2.5f;
constexpr float TRICKSTER_PAIR_WAIT = 3.0f;   // the two extra tricksters from ten chunks on
constexpr float LAST_TRICKSTER_WAIT = 2.0f;
constexpr int TANKS_FROM = 3;                 // chunks cleared before tanks may come mid-chunk
constexpr int MORE_ELEMENTALS_FROM = 5;       // three middle elemental entries instead of one
constexpr int SPECIALS_FROM = 4;              // bosses or tricksters close the chunk; tea may come
constexpr int EARLY_TEA_FROM = 10;            // a tea attempt opens the chunk too
constexpr int PRINCIPAL_EVERY = 10;
constexpr int DUDIVODI_EVERY = 5;

EnemySpawnData Entry(const std::vector<std::string>& names, float wait, float multiplier, bool waitForNoEnemies = false) {
    EnemySpawnData e;
    e.EnemiesToSpawn = names;
    e.WaitTime = wait;
    e.DifficultyMultiplier = multiplier;
    e.WaitForNoEnemies = waitForNoEnemies;
    return e;
}

// One chance for the friend to bring tea. A delivery uses up the chance, so a second attempt in
// the same chunk cannot succeed.
void TeaDeliveryAttempt(std::vector<EnemySpawnData>& chunk, float& chance, float wait, const EndlessManager::Draw& draw) {
    if (draw() >= chance) return;
    EnemySpawnData tea;   // every other field at its default: no wait for a clear field, multiplier 1
    tea.EnemiesToSpawn = {EndlessManager::ZADAVOZIR};
    tea.WaitTime = wait;
    chunk.push_back(tea);
    chance = 0;
}

} // namespace

const std::vector<std::string>& EndlessManager::Elementals() {
    static const std::vector<std::string> names{"Fire Elemental", "Earth Elemental", "Lightning Elemental",
                                                "Water Elemental"};
    return names;
}
const std::vector<std::string>& EndlessManager::Tanks() {
    static const std::vector<std::string> names{"Fire Tank", "Earth Tank", "Lightning Tank", "Water Tank"};
    return names;
}
const std::vector<std::string>& EndlessManager::Tricksters() {
    static const std::vector<std::string> names{"Fire Trickster", "Earth Trickster", "Lightning Trickster",
                                                "Water Trickster"};
    return names;
}

float EndlessManager::GetDifficultyMultiplier(int chunksCleared) {
    float r = static_cast<float>(chunksCleared) / static_cast<float>(PREFERRED_CHUNK_COUNT);
    // Beyond the preferred count the ramp turns quadratic; at 11 both give 1, so there is no jump.
    if (chunksCleared >= PREFERRED_CHUNK_COUNT) r = std::pow(r, RAMP_EXPONENT);
    return START_DIFFICULTY + (PREFERRED_END_DIFFICULTY - START_DIFFICULTY) * r;
}

float EndlessManager::GetWaitTime(int chunksCleared) {
    return std::max(MIN_WAIT, static_cast<float>(chunksCleared) * WAIT_STEP + FIRST_WAIT);
}

Level EndlessManager::NewChallenge(int hatId) {
    Level level = Level::GenerateEndlessLevel();
    HatRules::ApplyToEndlessLevel(level, hatId);
    return level;
}

std::vector<EnemySpawnData> EndlessManager::GenerateSpawnDataChunk(int c, float& zadavozirChance, float teaChanceFactor,
                                                                   const Draw& draw) {
    const float m = GetDifficultyMultiplier(c);
    const float w = GetWaitTime(c);
    std::vector<EnemySpawnData> chunk;

    if (c >= EARLY_TEA_FROM) TeaDeliveryAttempt(chunk, zadavozirChance, w, draw);
    chunk.push_back(Entry(Elementals(), OPENING_WAIT, m, true));
    const int middle = c >= MORE_ELEMENTALS_FROM ? 3 : 1;
    for (int i = 0; i < middle; ++i) chunk.push_back(Entry(Elementals(), w, m));
    const bool tanks = c >= TANKS_FROM && draw() > TANK_CHANCE;
    chunk.push_back(Entry(tanks ? Tanks() : Elementals(), w, m));
    if (c >= SPECIALS_FROM) TeaDeliveryAttempt(chunk, zadavozirChance, w, draw);

    if (c >= 1 && c < SPECIALS_FROM) {
        chunk.push_back(Entry(Tanks(), EARLY_TANKS_WAIT, m, true));
    } else if (c >= SPECIALS_FROM && c % PRINCIPAL_EVERY == 0) {
        auto boss = Entry({PRINCIPAL}, BOSS_WAIT, m, true);
        boss.StartVoiceLine = std::string(voice::EndlessPrincipal.name);
        chunk.push_back(boss);
    } else if (c >= SPECIALS_FROM && c % DUDIVODI_EVERY == 0) {
        auto boss = Entry({DUDIVODI}, BOSS_WAIT, m, true);
        boss.StartVoiceLine = std::string(voice::EndlessDudivodi.name);
        chunk.push_back(boss);
    } else if (c >= SPECIALS_FROM) {
        if (c >= EARLY_TEA_FROM) {
            for (int i = 0; i < 2; ++i) chunk.push_back(Entry(Tricksters(), TRICKSTER_PAIR_WAIT, m, true));
        }
        chunk.push_back(Entry(Tricksters(), LAST_TRICKSTER_WAIT, m, true));
    }

    if (c >= TANKS_FROM) {
        const float step = ZADAVOZIR_CHANCE_INCREASE * teaChanceFactor;
        zadavozirChance = std::clamp(zadavozirChance + step, 0.0f, 1.0f);
    }
    return chunk;
}

void EndlessManager::Awake() {
    game = GetComponent<GameManager>();
    enemyManager = GetComponent<EnemyManager>();
}

void EndlessManager::OnEnable() {
    // Enabled once per run, by the start sequence; a second enabling must not queue a second first
    // chunk or give the lives back.
    if (started) return;
    started = true;
    assert(enemyManager && "EndlessManager needs an EnemyManager on its own object");
    assert(run && run->player && run->level && "EndlessManager needs the run's player and level (handed in at scene build)");
    run->player->SetLives(run->level->PlayerLives);
    // A record without the super spell (the old soldier's helm, the tricksters' hood) keeps the
    // four elements and withholds super mode: the gauge is switched off, so it never charges.
    if (!run->level->EnableSuperSpell) run->player->Spellcaster().SetAllowedSpells(true, true, true, true, false);
    deathListener = run->player->OnDeath().Add([this] { HandlePlayerDeath(); });
    deathSubscribed = true;
    // The bosses' start lines come only after minutes of play, with the chunk that brings them;
    // decoded now, the run's memory stays flat from its start.
    if (run->commentator) {
        run->commentator->PreloadVoiceLine(voice::EndlessPrincipal.name);
        run->commentator->PreloadVoiceLine(voice::EndlessDudivodi.name);
    }
    QueueChunk();
}

void EndlessManager::OnDestroy() {
    if (deathSubscribed && run && run->player) run->player->OnDeath().Remove(deathListener);
    deathSubscribed = false;
}

void EndlessManager::QueueChunk() {
    const float teaChanceFactor = run ? run->HatRule().teaChanceFactor : 1.0f;
    const auto chunk = GenerateSpawnDataChunk(chunksCleared, zadavozirChance, teaChanceFactor,
                                              [] { return engine::Random::Value(); });
    GameTrace::Chunk(chunksCleared, GetDifficultyMultiplier(chunksCleared), static_cast<int>(chunk.size()));
    enemyManager->QueueEnemies(chunk);
}

void EndlessManager::Update() {
    if (enemyManager && enemyManager->AllEnemiesDefeated()) {
        ++chunksCleared;
        QueueChunk();
        enemyManager->StartSpawningEnemiesFromQueue();
    }
    elapsedTime += Time().DeltaTime();
}

void EndlessManager::HandlePlayerDeath() {
    if (!Enabled()) return;
    const int points = run->score ? run->score->Points() : 0;
    if (auto* prefs = run->preferences; prefs && prefs->HiScore() < points) {
        prefs->SetHiScore(points);
        prefs->SaveChanges();
        newHighScore = true;
    }
    SetEnabled(false);
    if (game) game->EndGame();
}

} // namespace earshot
