#include "player/Spell.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"
#include "player/LaneGeometry.h"
#include "player/Performance.h"

namespace earshot {
namespace {
// Equal up to a millionth of the larger value (or the smallest float steps near zero).
bool NearlyEqual(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * FLT_MIN);
}
} // namespace

Spell::Spell(Settings s) : settings(std::move(s)) { ReceiveUpdates(true); }

void Spell::Awake() {
    audioSource3D = GetComponent<engine::AudioSource>();
    coll = GetComponent<engine::TriggerVolume>();
}

void Spell::Start() {
    // The flight sound configured on the source follows the spell down its lane.
    if (audioSource3D && audioSource3D->Clip() && !audioSource3D->IsPlaying() && !stopped) audioSource3D->Play();
}

void Spell::Cast(earshot::Lane l) {
    RunContext& run = RequireRun(settings.run);
    const engine::Vec3 farEnd = run.Lanes().GetSpawnPosition(l);
    endPosition = {farEnd.x, Object().Position().y, farEnd.z};   // the spell flies level
    if (audioSource3D) pan.Follow(run.Preferences(), *audioSource3D, l, settings.flightLoops);
    lane = l;
}

void Spell::Update() {
    if (stopped) return;
    const engine::Vec3 next =
        engine::Vec3::MoveTowards(Object().Position(), endPosition, settings.speed * Time().DeltaTime());
    Object().SetPosition(next);
    // Arrived once it is as far from the field's origin (the player) as the far end is, within a
    // float's rounding; the last step lands exactly on the far end, so a spell that flies its lane
    // to the end always arrives there, and not before: every lane leads away from the player, so
    // the distance only grows on the way.
    if (NearlyEqual(next.SquaredLength(), endPosition.SquaredLength())) {
        stopped = true;
        if (settings.run && settings.run->performance) settings.run->performance->RecordAction(PerformanceAction::MissedHit);
        GetWorld().Destroy(Object());
    }
}

double Spell::ImpactLength() const { return settings.impactClip ? settings.impactClip->Length() : 0.0; }

void Spell::Impact() {
    if (stopped) return;
    if (!settings.impactClip) {
        stopped = true;
        GetWorld().Destroy(Object());
        return;
    }
    if (audioSource3D) {
        audioSource3D->Stop();
        audioSource3D->PlayOneShot(settings.impactClip, 1.0f);
    }
    if (coll) coll->SetEnabled(false);
    // The streak is the spell's visible trail: it goes out with the strike.
    engine::Renderer::SetVisibleInChildren(Object(), false);
    stopped = true;
    StartRoutine(DestroyAfterImpact(settings.impactClip->Length() + 0.1));
}

engine::Routine Spell::DestroyAfterImpact(double seconds) {
    co_await engine::WaitSeconds(seconds);
    GetWorld().Destroy(Object());
}

} // namespace earshot
