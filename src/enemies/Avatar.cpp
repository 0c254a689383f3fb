/*
 * Maps an enemy's life onto animator states. Start sets the playback rates and begins the run, the
 * enemy's arrival event switches to the attack, and Enemy's death sequence asks for the fall. The
 * arrival listener lives only between OnEnable and OnDisable.
 */
#include "enemies/Avatar.h"

#include <cassert>

#include "enemies/Enemy.h"
#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"

namespace earshot {

void Avatar::Awake() {
    enemy = GetComponent<Enemy>();
    animator = GetComponent<engine::Animator>();
    assert(enemy && animator && "Avatar needs an Enemy and an Animator on the same object");
}

void Avatar::Start() {
    // The enemy's speed is final here (Initialize has applied the difficulty).
    animator->SetFloat(RUN_MULTIPLIER, settings.runMultiplier * enemy->Speed());
    animator->SetFloat(ATTACK_MULTIPLIER, settings.attackMultiplier);
    animator->Play(RUN);
}

void Avatar::OnEnable() {
    // Fetched here too, so subscribing does not depend on Awake having run first.
    if (!enemy) enemy = GetComponent<Enemy>();
    arrivalListener = enemy->OnDestinationReached().Add([this] { PlayAttackAnimation(0.1f); });
}

void Avatar::OnDisable() {
    // The listener captures this component, so it must not stay registered while the component is
    // off.
    enemy->OnDestinationReached().Remove(arrivalListener);
    // The pose freezes where it is.
    if (animator) animator->SetSpeed(0);
}

void Avatar::PlayAttackAnimation(float crossfade) { Enter(ATTACK, crossfade); }
void Avatar::PlayDeathAnimation(float crossfade) { Enter(DEATH, crossfade); }

std::string_view Avatar::CurrentStateName() const { return animator ? animator->CurrentStateName() : std::string_view{}; }

void Avatar::Enter(std::string_view state, float crossfade) {
    if (engine::Approximately(crossfade, 0.0f)) animator->Play(state, 0);
    else animator->CrossFade(state, crossfade, 0);
}

} // namespace earshot
