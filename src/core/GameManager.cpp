/*
 * Controls one run of the game scene through a single registered component. Awake registers it and
 * caches the components on its own object; the player has to be handed over with SetPlayer before
 * StartGameplay, which switches on casting and spawning and may start a delayed gauge charge.
 */
#include "core/GameManager.h"

#include <cassert>

#include "content/Level.h"
#include "core/App.h"
#include "core/GameTrace.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/World.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"

namespace earshot {
namespace {
engine::Weak<GameManager>& Registered() {
    static engine::Weak<GameManager> instance;
    return instance;
}

engine::Routine ChargeGaugeAtStart(SuperGauge* gauge) {
    // Half a second into play, so the "charged" announcement does not drown the start of the run.
    co_await engine::WaitSeconds(0.5);
    // The gauge may be switched off during the wait, and a level can ask for a charged start
    // without enabling it, so its state is checked only now.
    if (gauge->Enabled()) gauge->SetProgress(SuperGauge::USABLE_THRESHOLD);
}
} // namespace

GameManager* GameManager::Instance() {
    GameManager* g = Registered().Get();
    // A destroyed object can still be reachable through the weak pointer; counting it as absent
    // lets the next scene's controller register.
    if (!g || g->Object().IsDestroyed()) return nullptr;
    return g;
}

void GameManager::Awake() {
    if (GameManager* live = Instance(); live && live != this) {
        // A second controller removes itself and returns before touching the registration or the
        // cached pointers.
        GetWorld().Destroy(Object());
        return;
    }
    Registered() = this;
    enemyManager = GetComponent<earshot::EnemyManager>();
    score = GetComponent<earshot::Score>();
    performance = GetComponent<earshot::Performance>();
    const auto& level = App::SelectedLevel();
    assert(level && "the game scene needs App::SelectedLevel: select a level before loading \"Game\"");
    // With asserts compiled out, a missing level gives a normal run instead of a null access.
    isEndlessMode = level && level->Index == Level::ENDLESS_INDEX;
}

void GameManager::OnDestroy() {
    // A rejected duplicate must not clear the registration of the live controller.
    if (Registered().Get() == this) Registered() = nullptr;
}

void GameManager::SetPlayer(earshot::Player* value) { player = value; }
bool GameManager::HasPlayer() const { return player.Get() != nullptr; }

earshot::EnemyManager& GameManager::EnemyManager() const {
    assert(enemyManager && "GameManager needs an EnemyManager on its own object");
    return *enemyManager;
}

earshot::Score& GameManager::Score() const {
    assert(score && "GameManager needs a Score on its own object");
    return *score;
}

earshot::Performance& GameManager::Performance() const {
    assert(performance && "GameManager needs a Performance on its own object");
    return *performance;
}

earshot::Player& GameManager::Player() const {
    assert(player.Get() && "GameManager has no player: configure it with SetPlayer in the scene");
    return *player.Get();
}

void GameManager::StartGameplay() {
    const auto& level = App::SelectedLevel();
    earshot::Player& p = Player();
    p.Spellcaster().SetEnabled(true);
    if (level && level->EnableSuperSpell) p.SuperGauge().SetEnabled(true);
    EnemyManager().StartSpawningEnemiesFromQueue();
    playing = true;
    if (level && level->StartWithSuperSpell) StartRoutine(ChargeGaugeAtStart(&p.SuperGauge()));
}

void GameManager::SayVoiceLine(const std::string& name) {
    GameTrace::VoiceLine(name);
}

} // namespace earshot
