/*
 * Turns the enemy's arrival into a single strike: the event starts a routine that waits out the
 * wind-up, costs the player lives and removes the enemy.
 */
#include "enemies/EnemyAttack.h"

#include <cassert>

#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"

namespace earshot {

void EnemyAttack::Awake() {
    enemy = GetComponent<Enemy>();
    assert(enemy && "EnemyAttack needs an Enemy on the same object");
    enemy->OnDestinationReached().Add([this] { HandleDestinationReached(); });
}

float EnemyAttack::WindUpFor(float difficultyMultiplier) const {
    // With a windUp of 1 second and a threshold of 2, a multiplier of 4 gives 1 * 2 / 4 = 0.5
    // seconds. At exactly 2 the full second still holds, so the curve has no jump.
    const float above = settings.windUpShortensAbove;
    if (above <= 0.0f || difficultyMultiplier <= above) return settings.windUp;
    return settings.windUp * above / difficultyMultiplier;
}

void EnemyAttack::HandleDestinationReached() {
    if (attacking || enemy->Lives() <= 0) return;
    attacking = true;
    StartRoutine(Attack());
}

engine::Routine EnemyAttack::Attack() {
    if (settings.attackSound && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(settings.attackSound, 1.0f);
    co_await engine::WaitSeconds(WindUpFor(enemy->DifficultyMultiplier()));
    if (enemy->Lives() <= 0) co_return;   // beaten during the wind-up: its death sequence has it
    enemy->DealDamage(settings.damage);
    enemy->Die();
}

} // namespace earshot
