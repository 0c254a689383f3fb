/*
 * Turns play, pause and stop calls into voice commands on the world's AudioSystem. The source
 * keeps just voice ids, one for its own clip and a list for the one-shots. Volume, pan and
 * distances are merely stored here, because AudioSystem reads them back from the source at its
 * updates, while a loop change is pushed to the running voice at once. The system is looked up
 * anew for each call and may be missing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DistanceModel.h"
#include "engine/scene/World.h"

namespace engine {

// The voice ids and the pause flag stay at their defaults, so a copy cannot stop or pause the
// original's sounds. A new setting has to be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pan_(other.pan_),
      loop_(other.loop_),
      group_(other.group_),
      positional_(other.positional_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloff_(other.rolloff_) {}

AudioSystem* AudioSource::System() const {
    if (!IsAwake()) return nullptr;
    return AudioSystem::Of(GetWorld());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // Stopped before the id is dropped: without the id this source could no longer reach the old
    // voice.
    if (auto* sys = System()) sys->StopVoice(voice_);
    voice_ = {};
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPan(float pan) { pan_ = std::clamp(pan, -1.0f, 1.0f); }

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* sys = System()) sys->SetVoiceLoop(voice_, loop);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    assert(minDistance > 0 && maxDistance >= minDistance &&
           "distances must satisfy 0 < minDistance <= maxDistance");
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
}

void AudioSource::Play() {
    auto* sys = System();
    if (!sys) return;
    sys->StopVoice(voice_);
    voice_ = {};
    if (paused_) {
        // Play starts afresh: the one-shots held by the pause go on with it.
        for (const auto& id : oneShots_) sys->PauseVoice(id, false);
        paused_ = false;
    }
    // Tested only after the stop and the unpause, so Play without a clip, or on a disabled source,
    // still ends the old voice.
    if (!clip_ || !IsActiveAndEnabled()) return;
    voice_ = sys->StartVoice(*this, clip_, false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    auto* sys = System();
    if (!sys || !clip || !IsActiveAndEnabled()) return;
    // Pruning here keeps the list short on a source that fires many one-shots and is never asked
    // IsPlaying.
    ForgetEnded(*sys);
    const VoiceId id = sys->StartVoice(*this, std::move(clip), true, std::max(0.0f, volumeScale));
    if (!id.Valid()) return;
    oneShots_.push_back(id);
    if (paused_) {
        // A one-shot on a paused source sounds at once, like Play; the pause is over.
        for (const auto& other : oneShots_) sys->PauseVoice(other, false);
        sys->PauseVoice(voice_, false);
        paused_ = false;
    }
}

void AudioSource::Stop() {
    if (auto* sys = System()) {
        sys->StopVoice(voice_);
        for (const auto& id : oneShots_) sys->StopVoice(id);
    }
    // Cleared even without a system, so no stale id or pause outlives the stop.
    voice_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    auto* sys = System();
    if (!sys || paused_) return;
    paused_ = true;
    sys->PauseVoice(voice_, true);
    for (const auto& id : oneShots_) sys->PauseVoice(id, true);
}

void AudioSource::UnPause() {
    auto* sys = System();
    if (!sys || !paused_) return;
    paused_ = false;
    sys->PauseVoice(voice_, false);
    for (const auto& id : oneShots_) sys->PauseVoice(id, false);
}

// Const so that IsPlaying can prune too, which is why oneShots_ is mutable.
void AudioSource::ForgetEnded(AudioSystem& sys) const {
    std::erase_if(oneShots_, [&](const VoiceId& id) { return !sys.IsVoiceAlive(id); });
}

bool AudioSource::IsPlaying() const {
    auto* sys = System();
    if (!sys || paused_) return false;
    if (sys->IsVoiceAlive(voice_)) return true;
    ForgetEnded(*sys);
    return !oneShots_.empty();
}

float AudioSource::Time() const {
    auto* sys = System();
    if (!sys) return 0;
    return static_cast<float>(sys->VoiceTime(voice_));
}

void AudioSource::SetRolloff(float rolloff) {
    assert(rolloff > 0 && "a rolloff must be above 0 (1 is open air)");
    rolloff_ = rolloff;
}

float AudioSource::ListenerDistance() const {
    if (!positional_ || !IsAwake()) return -1.0f;
    const AudioListener* listener = AudioListener::Find(GetWorld());
    if (!listener) return -1.0f;
    return Vec3::Distance(Object().Position(), listener->Object().Position());
}

float AudioSource::DistanceAttenuation() const {
    const float d = ListenerDistance();
    // A real distance is 0 or more, so the -1 of ListenerDistance cannot be mistaken for one.
    return d < 0 ? 1.0f : DistanceGain(d, minDistance_, maxDistance_, rolloff_);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace engine
