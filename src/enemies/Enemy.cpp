#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "core/CosmeticRandom.h"
#include "enemies/Avatar.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"
#include "player/LaneGeometry.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spell.h"

namespace earshot {

Enemy::Enemy() : Enemy(Settings{}) {}

Enemy::Enemy(Settings s) : settings(std::move(s)), speed(settings.speed), lives(settings.lives) {
    ReceiveUpdates(true);
}

float Enemy::AdjustedSpeed(float s, float m) {
    if (s <= 0.0f) return s;
    const float exponent = ENEMY_BASELINE_SPEED / s;
    if (m >= 1.0f) return s + std::pow(s * (m - 1.0f), exponent);
    // Easier than the default: the same curve mirrored, so the speed falls as it would have risen.
    return s - std::pow(s * (1.0f - m), exponent);
}

void Enemy::Awake() { audioSource3D = GetComponent<engine::AudioSource>(); }

void Enemy::Initialize(earshot::Lane l, float m, float distance) {
    difficultyMultiplier = m;
    SetLane(l, distance);
    if (engine::Approximately(settings.speed, 0.0f)) {
        stopped = true;
        return;
    }
    SetSpeed(settings.difficultyMultiplierAffectsSpeed ? AdjustedSpeed(settings.speed, m) : settings.speed);
}

void Enemy::SetSpeed(float value) { speed = std::max(0.0f, value); }

void Enemy::SetLane(earshot::Lane l, float distance) {
    RunContext& run = RequireRun(settings.run);
    if (audioSource3D) pan.Follow(run.Preferences(), *audioSource3D, l, settings.loops);
    const LaneGeometry& lanes = run.Lanes();
    startPosition = lanes.GetSpawnPosition(l);
    endPosition = lanes.GetEndPosition(l);
    const float d = engine::Clamp01(distance);
    Object().SetPosition(endPosition + (startPosition - endPosition) * d);
    Object().LookAt(endPosition);
    lane = l;
}

float Enemy::Distance() const {
    const float length = engine::Vec3::Distance(startPosition, endPosition);
    if (length <= 0.0f) return 0.0f;
    return engine::Clamp01(engine::Vec3::Distance(Object().Position(), endPosition) / length);
}

void Enemy::Start() {
    if (!audioSource3D) return;
    // The loop configured on the source is the enemy's identity: it sounds from the first frame.
    if (audioSource3D->Clip() && !audioSource3D->IsPlaying()) audioSource3D->Play();
    if (settings.spawnSound) audioSource3D->PlayOneShot(settings.spawnSound, 1.0f);
}

void Enemy::Update() {
    if (stopped) return;
    const engine::Vec3 position = Object().Position();
    const float distance = engine::Vec3::Distance(position, endPosition);
    if (distance > settings.stopDistance) {
        Object().SetPosition(engine::Vec3::MoveTowards(position, endPosition, speed * Time().DeltaTime(), distance));
        destinationReached = false;
        return;
    }
    Object().SetPosition(endPosition + (startPosition - endPosition).Normalized() * settings.stopDistance);
    stopped = true;
    destinationReached = true;
    onDestinationReached.Invoke();
}

void Enemy::OnTriggerEnter(engine::TriggerVolume& other) {
    if (!other.Object().CompareTag(Spell::TAG)) return;
    Spell* spell = other.Object().GetComponent<Spell>();
    // A spell strikes once: one that already struck (two enemies met at once) flies on silently.
    if (!spell || spell->Stopped() || spell->Lane() != lane) return;
    const Element element = spell->Element();
    const int damage = spell->Damage();
    spell->Impact();
    onImpact.Invoke(element, damage);
}

void Enemy::TakeDamage(int amount, bool givePoints) {
    const bool wasAlive = lives > 0;
    SetLives(lives - amount);
    // Only the hit that kills scores, and only endless runs keep a score.
    if (givePoints && wasAlive && lives == 0) {
        if (settings.run && settings.run->IsEndlessMode() && settings.run->score) settings.run->score->AddPoints(settings.points);
    }
}

void Enemy::SetLives(int n) {
    if (lives == 0) return;
    lives = n;
    if (n > 0) return;
    lives = 0;
    stopped = true;
    if (!settings.deathSound.empty()) {
        const auto& clip =
            settings.deathSound[static_cast<size_t>(CosmeticRandom::For(CosmeticDraw::Sounds).Range(0, static_cast<int>(settings.deathSound.size())))];
        if (clip && audioSource3D) audioSource3D->PlayOneShot(clip, 1.0f);
    }
    StartRoutine(DeathSequence());
}

engine::Routine Enemy::DeathSequence() {
    // Spells pass through a dying enemy.
    if (auto* coll = Object().GetComponentInChildren<engine::TriggerVolume>()) coll->SetEnabled(false);
    // The identity loop stops; the death and hit one-shots ring out.
    if (audioSource3D && audioSource3D->Loop()) audioSource3D->SetClip(nullptr);
    if (!settings.deathSfx.empty()) RequireRun(settings.run).Audio().PlaySfx(settings.deathSfx, 1.0f);
    onDeath.Invoke(*this);
    // Killed on its way: the body falls and stays (out of the live count); killed while striking,
    // it vanishes once its sounds have ended.
    auto* avatar = GetComponent<Avatar>();
    if (avatar && avatar->IsActiveAndEnabled() && avatar->CurrentStateName() != Avatar::ATTACK) {
        avatar->PlayDeathAnimation(0.25f);
        co_return;
    }
    if (avatar) avatar->SetEnabled(false);
    engine::Renderer::SetVisibleInChildren(Object(), false);
    co_await engine::WaitUntil([this] { return !audioSource3D || !audioSource3D->IsPlaying(); });
    Die();
}

void Enemy::DealDamage(int amount) {
    if (settings.run && settings.run->player) settings.run->player->TakeDamage(amount);
}

void Enemy::Die() { GetWorld().Destroy(Object()); }

void Enemy::OnDestroy() {
    pan.Stop();
    onImpact.RemoveAll();
    onDeath.RemoveAll();
    onDestinationReached.RemoveAll();
}

} // namespace earshot
