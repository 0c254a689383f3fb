/*
 * Notes an enemy's death or arrival through callbacks that hold the outcome weakly, so a dropped
 * outcome is freed and later events do nothing.
 */
#include "enemies/GuidedOutcome.h"

#include "enemies/Enemy.h"

namespace earshot {

std::shared_ptr<GuidedOutcome> GuidedOutcome::Follow(Enemy& enemy) {
    auto outcome = std::make_shared<GuidedOutcome>();
    outcome->enemy = &enemy;
    std::weak_ptr<GuidedOutcome> weak = outcome;
    enemy.OnDeath().Add([weak](Enemy&) {
        if (auto o = weak.lock()) o->beaten = true;
    });
    enemy.OnDestinationReached().Add([weak] {
        if (auto o = weak.lock()) o->reached = true;
    });
    return outcome;
}

} // namespace earshot
