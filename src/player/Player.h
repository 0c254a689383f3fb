#pragma once
// The player's life account: lives (at most 99), damage from enemies that reach the player, gifts
// of lives from the tea-bringing friend, each answered with a sound and a camera shake, and the
// death sequence when the last life is lost. It also hands out the spellcaster and the super gauge
// on the same object.
#include <memory>
#include <vector>

#include "core/PerformanceAction.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace earshot {

class Performance;

class Spellcaster;
class SuperGauge;

class Player : public engine::ComponentOf<Player> {
public:
    static constexpr int MAX_LIVES = 99;

    using Clip = std::shared_ptr<const engine::AudioClip>;

    struct Settings {
        std::vector<Clip> damageTaken{nullptr};   // one is picked when lives are lost and some remain
        Clip livesGained;
        std::vector<Clip> death{nullptr};         // one is picked when the last life is lost
        engine::SceneObject* mainCamera = nullptr; // the object the camera shake moves
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Player() = default;
    explicit Player(Settings s) : settings(std::move(s)) { mainCamera = settings.mainCamera; }

    int Lives() const { return lives; }
    int LivesLost() const { return livesLost; }
    bool Shaking() const { return shaking; }
    earshot::Spellcaster& Spellcaster() const;
    earshot::SuperGauge& SuperGauge() const;
    engine::Event<>& OnDeath() { return onDeath; }
    // A life (or more) was lost: the number lost.
    engine::Event<int>& OnLivesLost() { return onLivesLost; }

    // -1 means 99; anything else is clamped to 0..99.
    void SetLives(int value);
    void GiveLives(int amount);
    void TakeDamage(int amount);
    // Starts a shake unless one is running (a running shake is neither restarted nor extended).
    void ShakeCamera(float duration, float magnitude, float speed);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DeathSequence();
    engine::Routine Shake(float duration, float magnitude, float speed);
    void HandlePerformanceAction(PerformanceAction action);
    void PlayRandom(const std::vector<Clip>& clips);
    void SetLivesTraced(int value);

    Settings settings;
    int lives = 3;
    int livesLost = 0;
    engine::Weak<engine::SceneObject> mainCamera;
    engine::AudioSource* audioSource = nullptr;
    bool shaking = false;
    earshot::Spellcaster* spellcaster = nullptr;
    earshot::SuperGauge* superGauge = nullptr;
    engine::ListenerHandle performanceListener;
    // The tracker subscribed to; it may go first when the scene is torn down.
    engine::Weak<Performance> performanceSource;
    engine::Event<> onDeath;
    engine::Event<int> onLivesLost;
};

} // namespace earshot
