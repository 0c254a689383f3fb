#include "enemies/Elemental.h"

#include <algorithm>
#include <cassert>

#include "core/PerformanceAction.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"
#include "player/Performance.h"

namespace earshot {
namespace {
// Good and bad hits differ in the lowest bit only.
PerformanceAction Reversed(PerformanceAction a) {
    return static_cast<PerformanceAction>(static_cast<int>(a) ^ 1);
}
} // namespace

void Elemental::Awake() {
    // Subscribed as soon as the clone exists: a spell can meet a new enemy in its very first frame.
    enemy = GetComponent<Enemy>();
    assert(enemy && "Elemental needs an Enemy on the same object");
    enemy->OnImpact().Add([this](Element e, int damage) { HandleImpact(e, damage); });
}

void Elemental::HandleImpact(Element element, int damage) {
    const bool weak =
        std::find(settings.weaknesses.begin(), settings.weaknesses.end(), element) != settings.weaknesses.end();
    engine::AudioSource* source = enemy->AudioSource3D();
    PerformanceAction action = weak ? PerformanceAction::GoodHit : PerformanceAction::BadHit;
    if (settings.reversePerformanceActions) action = Reversed(action);
    if (weak) {
        enemy->TakeDamage(damage, true);
        if (settings.goodHitSound && source) source->PlayOneShot(settings.goodHitSound, 1.0f);
    } else if (settings.badHitSound && source) {
        source->PlayOneShot(settings.badHitSound, 1.0f);
    }
    if (settings.run && settings.run->performance) settings.run->performance->RecordAction(action);
    if (weak) onGoodHit.Invoke();
    else onBadHit.Invoke();
}

void Elemental::OnDestroy() {
    onGoodHit.RemoveAll();
    onBadHit.RemoveAll();
}

} // namespace earshot
