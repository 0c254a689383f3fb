/*
 * Writes the duck key afresh every frame from the enemy count, so no state is kept here;
 * destruction writes off, as no later update would.
 */
#include "game/BedDucking.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "enemies/EnemyManager.h"

namespace earshot {

BedDucking::BedDucking(EnemyManager& enemies) : enemies(enemies) { ReceiveUpdates(true); }

void BedDucking::SetKey(bool on) {
    if (auto* audio = engine::AudioSystem::Of(GetWorld())) audio->SetDuckKey(on);
}

void BedDucking::Update() { SetKey(enemies.GetEnemyCount() > 0); }

void BedDucking::OnDestroy() { SetKey(false); }

} // namespace earshot
