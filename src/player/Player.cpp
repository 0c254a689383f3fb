/*
 * Keeps the count of lives and answers its changes with sounds, events and camera shakes. Gifts
 * and damage both go through SetLives, which clamps the value and passes it on to be stored and
 * traced. Damage that takes the last life starts a routine that shuts down spellcasting and raises
 * the death event after a delay. Awake looks up the components on the same object, and the
 * subscription to the run's performance lasts from OnEnable to OnDisable.
 */
#include "player/Player.h"

#include "content/Preferences.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "core/CosmeticRandom.h"
#include "core/GameTrace.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Perlin.h"
#include "engine/math/Random.h"
#include "player/HatRule.h"
#include "player/Performance.h"
#include "engine/time/FrameTime.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"

namespace earshot {
namespace {
constexpr float DEATH_DELAY = 1.0f;
} // namespace

void Player::Awake() {
    spellcaster = GetComponent<earshot::Spellcaster>();
    superGauge = GetComponent<earshot::SuperGauge>();
    audioSource = GetComponent<engine::AudioSource>();
    assert(!settings.damageTaken.empty() && !settings.death.empty() &&
           "Player needs at least one damage and one death clip entry");
}

void Player::OnEnable() {
    if (settings.run && settings.run->performance) {
        // Remembered so that OnDisable removes the listener from the same object it was added to,
        // whatever the run points to by then.
        performanceSource = settings.run->performance;
        performanceListener =
            settings.run->performance->OnPerformanceAction().Add([this](PerformanceAction a) { HandlePerformanceAction(a); });
    }
}

void Player::OnDisable() {
    if (Performance* source = performanceSource.Get()) source->OnPerformanceAction().Remove(performanceListener);
}

earshot::Spellcaster& Player::Spellcaster() const {
    assert(spellcaster && "the player object needs a Spellcaster");
    return *spellcaster;
}

earshot::SuperGauge& Player::SuperGauge() const {
    assert(superGauge && "the player object needs a SuperGauge");
    return *superGauge;
}

void Player::HandlePerformanceAction(PerformanceAction action) {
    if (action == PerformanceAction::GoodHit) ShakeCamera(0.2f, 0.3f, 8.0f);
}

void Player::SetLives(int value) { SetLivesTraced(value == -1 ? MAX_LIVES : std::clamp(value, 0, MAX_LIVES)); }

void Player::SetLivesTraced(int value) {
    // Taken after clamping, so the trace shows the real change: a gift of 5 at 98 lives is traced
    // as 1.
    const int change = value - lives;
    lives = value;
    GameTrace::LivesChanged(lives, change);
}

void Player::GiveLives(int amount) {
    if (settings.run && settings.run->HatRule().noLifeWonBack) return;
    if (lives < 1 || lives >= MAX_LIVES) return;   // the dead get nothing, and 99 is full
    if (audioSource && settings.livesGained) audioSource->PlayOneShot(settings.livesGained, 1.0f);
    SetLives(lives + std::abs(amount));
}

void Player::TakeDamage(int amount) {
    const int old = lives;
    // In practice the last life is never lost: the blow is heard and felt, the run goes on.
    const int floor = settings.run && settings.run->practice ? std::min(old, 1) : 0;
    // The floor must be applied before SetLives, where -1 means full lives: 1 life less 2 damage
    // would otherwise become 99. A negative amount costs as much as a positive one. In practice
    // the floor is 1, but a count already at 0 stays there.
    SetLives(std::max(floor, old - std::abs(std::min(amount, MAX_LIVES))));
    livesLost += old - lives;
    // Listeners run after the count is updated but before the death or damage sound; a blow that
    // practice absorbs raises nothing.
    if (old > lives) onLivesLost.Invoke(old - lives);
    ShakeCamera(0.5f, 1.0f, 8.0f);
    // A blow after death still shakes the camera but must not start a second death sequence.
    if (old <= 0) return;
    if (lives == 0) {
        PlayRandom(settings.death);
        StartRoutine(DeathSequence());
    } else {
        PlayRandom(settings.damageTaken);
        if (lives < old && settings.run) settings.run->alerts.Invoke(PlayAlert::LifeLost, lives);
    }
}

void Player::PlayRandom(const std::vector<Clip>& clips) {
    // The list must not be empty, which Awake asserts; a null entry is allowed and simply plays
    // nothing.
    const auto& clip = clips[static_cast<size_t>(CosmeticRandom::For(CosmeticDraw::Sounds).Range(0, static_cast<int>(clips.size())))];
    if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

engine::Routine Player::DeathSequence() {
    if (spellcaster) {
        spellcaster->CancelSpell(false);
        spellcaster->SetEnabled(false);
    }
    co_await engine::WaitSeconds(DEATH_DELAY);
    onDeath.Invoke();
}

void Player::ShakeCamera(float duration, float magnitude, float speed) {
    if (shaking || !mainCamera) return;
    if (settings.run && settings.run->preferences && settings.run->preferences->ReduceMotion()) return;
    StartRoutine(Shake(duration, magnitude, speed));
}

engine::Routine Player::Shake(float duration, float magnitude, float speed) {
    shaking = true;
    float elapsed = 0;
    // Offsets are added to this saved position, not to the last one, so the shake cannot drift and
    // the camera can be put back exactly. Any other movement of the camera during the shake is
    // overwritten.
    const engine::Vec3 start = mainCamera->Position();
    const float randomStart = CosmeticRandom::For(CosmeticDraw::Motion).Range(-1000.0f, 1000.0f);
    while (true) {
        elapsed += Time().DeltaTime();
        if (elapsed >= duration) break;
        // Fetched again on each pass, since the camera may be destroyed while the routine waits
        // for the next frame.
        engine::SceneObject* camera = mainCamera.Get();
        if (!camera) break;
        const float p = elapsed / duration;
        // Full strength for the first half, then a linear fade: at p 0.75 the damper is 0.5.
        const float damper = 1.0f - std::clamp(2.0f * p - 1.0f, 0.0f, 1.0f);
        const float a = randomStart + p * speed;
        // The noise is mapped from 0..1 to -1..1, and each direction reads along a different noise
        // axis so that they do not move in step.
        const float nx = 2.0f * engine::Clamp01(engine::PerlinNoise(a, 0)) - 1.0f;
        const float ny = 2.0f * engine::Clamp01(engine::PerlinNoise(0, a)) - 1.0f;
        camera->SetPosition({start.x + nx * damper * magnitude, start.y + ny * damper * magnitude, start.z});
        co_await engine::NextFrame{};
    }
    shaking = false;
    if (engine::SceneObject* camera = mainCamera.Get()) camera->SetPosition(start);
}

} // namespace earshot
