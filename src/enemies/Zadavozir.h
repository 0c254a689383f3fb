#pragma once
// The tea-bringing friend. It walks a lane like an enemy, announcing itself with cheerful delivery
// noises (never the same one twice in a row), and on reaching the player hands over its tea: lives
// given (or, when so configured, taken). It is not to be struck: on the level where striking it
// loses the run, killing it unlocks the hat of regret and ends the run.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Enemy;

class Zadavozir : public engine::ComponentOf<Zadavozir> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    // The story level on which striking the friend loses the run.
    static constexpr int LOSING_LEVEL_INDEX = 16;

    struct Settings {
        std::vector<Clip> teaDeliveryNoises;   // at least two, so that no noise repeats
        float deliveryNoiseDelay = 0;          // seconds before the first noise
        int livesGiven = 1;                    // negative: the tea costs lives
        float departAfter = 1.5f;              // seconds after the tea until it leaves the field
        RunContextPtr run;
    };
    static constexpr float NOISE_GAP_MIN = 0.33f;
    static constexpr float NOISE_GAP_MAX = 0.8f;

    Zadavozir() { ReceiveUpdates(true); }
    explicit Zadavozir(Settings s) : settings(std::move(s)) {
        LivesGiven = settings.livesGiven;
        ReceiveUpdates(true);
    }

    void GiveTea();
    void HandleDeath(Enemy& enemy);

    int LivesGiven = 1;
    // The last noise played (-1 before the first).
    int LastDeliveryNoiseIndex() const { return lastDeliveryNoiseIndex; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Depart();

    Settings settings;
    Enemy* enemy = nullptr;
    float deliveryNoiseDelay = 0;
    int lastDeliveryNoiseIndex = -1;
    bool teaGiven = false;
};

} // namespace earshot
