#pragma once
// Drives an enemy's body on the engine's animator: it runs at a pace matched to its walking speed,
// strikes when it arrives and falls when it is killed on its way. The animator on the same object
// carries the states "Run", "Attack" and "Death" and the float parameters "Run Multiplier" and
// "Attack Multiplier"; the scene set-up builds them with the template.
#include <string_view>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace earshot {

class Enemy;

class Avatar : public engine::ComponentOf<Avatar> {
public:
    static constexpr std::string_view RUN = "Run";
    static constexpr std::string_view ATTACK = "Attack";
    static constexpr std::string_view DEATH = "Death";
    static constexpr const char* RUN_MULTIPLIER = "Run Multiplier";
    static constexpr const char* ATTACK_MULTIPLIER = "Attack Multiplier";

    struct Settings {
        float runMultiplier = 1.0f;      // times the enemy's speed gives the run's playback rate
        float attackMultiplier = 1.0f;
    };

    Avatar() = default;
    explicit Avatar(Settings s) : settings(s) {}

    // A crossfade of about 0 jumps to the state's start; otherwise it fades in over that fraction
    // of the current state's length.
    void PlayAttackAnimation(float crossfade);
    void PlayDeathAnimation(float crossfade);
    std::string_view CurrentStateName() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(std::string_view state, float crossfade);

    Settings settings;
    Enemy* enemy = nullptr;
    engine::Animator* animator = nullptr;
    engine::ListenerHandle arrivalListener;
};

} // namespace earshot
