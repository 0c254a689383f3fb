#pragma once
// An enemy walking down its lane towards the player. It is heard, not seen: its own positional
// source carries its loop (its identity), its hit reactions and its death, panned to its lane and
// growing louder as it comes closer. It stops at its stop distance and raises OnDestinationReached;
// what it does there (attack, hand over tea) is configured on its template. Spells of its own lane
// that enter its trigger volume strike it; the elemental check that judges them listens to OnImpact.
#include <memory>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "player/LanePanFollower.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace earshot {

class Enemy;
class EnemyManager;

using ImpactEvent = engine::Event<Element, int>;   // the spell's element and damage
using DeathEvent = engine::Event<Enemy&>;           // the dying enemy

class Enemy : public engine::ComponentOf<Enemy> {
public:
    static constexpr float ENEMY_BASELINE_SPEED = 3.0f;

    using Clip = std::shared_ptr<const engine::AudioClip>;

    // What one enemy kind is made of; configured on its template (values from the templates file).
    struct Settings {
        Clip spawnSound;                // played on the enemy's own source before its first frame
        std::vector<Clip> deathSound;   // one is played on its own source when it dies
        std::string spawnSfx;           // announces the kind before it is created; empty for none
        std::string deathSfx;           // played through the audio service when it dies
        float speed = ENEMY_BASELINE_SPEED;
        int lives = 1;
        float stopDistance = 0;         // world units from the lane's end point
        bool difficultyMultiplierAffectsSpeed = true;
        int points = 0;                 // awarded for a kill in an endless run
        LaneLoops loops;                // the loop on its source, plain and as each side lane marks it
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Enemy();
    explicit Enemy(Settings settings);

    // Speed after the difficulty multiplier m, in single precision: s + (s (m - 1))^(3 / s).
    // Below m = 1 the base would be negative and the power undefined, so the curve is mirrored:
    // s - (s (1 - m))^(3 / s), and an easier-than-default instruction slows the kind (never to
    // less than 0, which SetSpeed keeps). A speed of 0 or less is returned as it is.
    static float AdjustedSpeed(float speed, float multiplier);

    // Places the enemy on the lane at the fraction `distance` from the end point and sets its speed.
    void Initialize(Lane lane, float difficultyMultiplier, float distance);
    void SetLane(Lane lane, float distance);
    void SetSpeed(float speed);
    void SetLives(int lives);
    void TakeDamage(int amount, bool givePoints);
    void TakeDamage(int amount) { SetLives(lives - amount); }
    // Costs the player that many lives.
    void DealDamage(int amount);
    // Removes the enemy at the end of the frame, without its death sequence.
    void Die();

    earshot::Lane Lane() const { return lane; }
    float Speed() const { return speed; }
    int Lives() const { return lives; }
    bool DestinationReached() const { return destinationReached; }
    bool Stopped() const { return stopped; }
    // 0 at the lane's end point, 1 at its spawn point.
    float Distance() const;
    const std::string& SpawnSfx() const { return settings.spawnSfx; }
    int Points() const { return settings.points; }
    float StopDistance() const { return settings.stopDistance; }
    engine::AudioSource* AudioSource3D() const { return audioSource3D; }
    float DifficultyMultiplier() const { return difficultyMultiplier; }
    const Settings& GetSettings() const { return settings; }
    // The manager that spawned this enemy (null for a template or an enemy placed by hand): the
    // kinds that spawn more enemies (a trickster's clone, a boss's spells) spawn through it.
    EnemyManager* Spawner() const { return spawner; }
    void SetSpawner(EnemyManager* manager) { spawner = manager; }

    ImpactEvent& OnImpact() { return onImpact; }
    DeathEvent& OnDeath() { return onDeath; }
    engine::Event<>& OnDestinationReached() { return onDestinationReached; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::TriggerVolume& other) override;

private:
    engine::Routine DeathSequence();

    Settings settings;
    engine::AudioSource* audioSource3D = nullptr;   // found on the enemy's own object
    LanePanFollower pan;
    float speed = ENEMY_BASELINE_SPEED;
    int lives = 1;
    earshot::Lane lane = earshot::Lane::Middle;
    engine::Vec3 endPosition{};
    engine::Vec3 startPosition{};
    bool stopped = false;
    bool destinationReached = false;
    float difficultyMultiplier = 1;
    EnemyManager* spawner = nullptr;
    ImpactEvent onImpact;
    engine::Event<> onDestinationReached;
    DeathEvent onDeath;
};

} // namespace earshot
