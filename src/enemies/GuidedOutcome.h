#pragma once
// What became of the enemy of a guided step (a tutorial's lesson): beaten, or through, having
// reached the player and left the field without dying (it struck). The spawn queue follows one
// enemy at a time with it and repeats the step while its enemy gets through.
#include <memory>

#include "engine/scene/Weak.h"

namespace earshot {

class Enemy;

class GuidedOutcome {
public:
    // Follows the enemy from now on; the outcome outlives it.
    static std::shared_ptr<GuidedOutcome> Follow(Enemy& enemy);

    // The enemy has died or has left the field.
    bool Settled() const { return beaten || !enemy; }
    // It reached the player and was gone without being beaten.
    bool GotThrough() const { return !beaten && reached && !enemy; }

private:
    engine::Weak<Enemy> enemy;
    bool beaten = false;
    bool reached = false;
};

} // namespace earshot
