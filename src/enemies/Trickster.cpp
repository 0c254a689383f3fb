#include "enemies/Trickster.h"

#include <algorithm>
#include <cassert>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "core/CosmeticRandom.h"
#include "enemies/Elemental.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"

namespace earshot {
namespace {
template <class T> const T& Draw(const std::vector<T>& items) {
    return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}
// Which of a set of sounds plays: a cosmetic draw.
template <class T> const T& DrawSound(const std::vector<T>& items) {
    return items[static_cast<size_t>(CosmeticRandom::For(CosmeticDraw::Sounds).Range(0, static_cast<int>(items.size())))];
}
} // namespace

void Trickster::Start() {
    enemy = GetComponent<Enemy>();
    assert(enemy && "Trickster needs an Enemy on the same object");
    // Without an elemental check nothing counts as a good hit, so it never switches.
    if (auto* elemental = GetComponent<Elemental>()) elemental->OnGoodHit().Add([this] { HandleGoodHit(); });
    lanesToChoose.clear();
    for (Lane l : {Lane::Left, Lane::Middle, Lane::Right}) {
        if (l != enemy->Lane()) lanesToChoose.push_back(l);
    }
}

const std::vector<std::string>& Trickster::LaneSwitchSounds(Lane lane) const {
    switch (lane) {
    case Lane::Left: return settings.laneSwitchLeft;
    case Lane::Right: return settings.laneSwitchRight;
    case Lane::Middle: break;
    }
    return settings.laneSwitchMiddle;
}

void Trickster::HandleGoodHit() {
    if (++damageTaken < DamageThreshold) return;
    if (enemy->Lives() > 0) {
        EnemyManager* spawner = enemy->Spawner();
        if (!spawner || settings.tricksterTemplates.empty() || lanesToChoose.empty()) {
            engine::Log::Once(engine::LogLevel::Warning,
                              "A trickster has no manager or no templates to switch into; it stays in its lane.");
            return;
        }
        const Lane lane = Draw(lanesToChoose);   // the lane first, then the kind
        const Enemy* kind = Draw(settings.tricksterTemplates);
        Enemy& clone = spawner->SpawnEnemy(*kind, lane, enemy->DifficultyMultiplier(),
                                           std::min(1.0f, enemy->Distance() + settings.knockbackDistance));
        clone.SetLives(enemy->Lives());
        if (auto* next = clone.GetComponent<Trickster>()) next->DamageThreshold = DamageThreshold;
        // The jump is heard in the frame it happens: the clone's loop starts in its new lane now
        // rather than at its first frame, and the old one falls silent before it is removed at the
        // end of this frame.
        if (auto* source = clone.AudioSource3D(); source && source->Clip() && !source->IsPlaying()) source->Play();
        if (auto* source = enemy->AudioSource3D()) source->Stop();
        const auto& calls = LaneSwitchSounds(lane);
        if (!calls.empty() && settings.run && settings.run->audio) settings.run->audio->PlaySfx(DrawSound(calls), LANE_SWITCH_VOLUME);
        if (settings.run) settings.run->alerts.Invoke(PlayAlert::LaneCall, static_cast<int>(lane));
        enemy->Die();
        return;
    }
    // Only a kill past the threshold counts, and only endless runs keep the tally.
    if (settings.run && settings.run->IsEndlessMode() && settings.run->preferences) {
        auto& prefs = *settings.run->preferences;
        prefs.SetEndlessTrickstersKilled(prefs.EndlessTrickstersKilled() + 1);
    }
}

} // namespace earshot
