#pragma once
// What an ordinary enemy does when it reaches its stop distance: it winds up with its attack sound,
// which gives the player a last moment to answer, then strikes (the player loses lives) and is
// gone. An enemy killed during the wind-up does not strike.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Enemy;

class EnemyAttack : public engine::ComponentOf<EnemyAttack> {
public:
    struct Settings {
        std::shared_ptr<const engine::AudioClip> attackSound;   // on the enemy's own source; optional
        float windUp = 1.0f;                                     // seconds of game time before the strike
        int damage = 1;                                          // lives the strike costs
        // Above this difficulty multiplier the wind-up shortens in proportion (half as long at twice
        // the multiplier), so a fast enough challenge has no floor a perfect answer could always
        // beat. 0 keeps the full wind-up at every multiplier.
        float windUpShortensAbove = 0.0f;
    };

    EnemyAttack() = default;
    explicit EnemyAttack(Settings s) : settings(std::move(s)) {}

    const Settings& GetSettings() const { return settings; }
    // Seconds between the arrival and the strike for an enemy made with this multiplier.
    float WindUpFor(float difficultyMultiplier) const;
    bool Attacking() const { return attacking; }

protected:
    void Awake() override;

private:
    void HandleDestinationReached();
    engine::Routine Attack();

    Settings settings;
    Enemy* enemy = nullptr;
    bool attacking = false;
};

} // namespace earshot
