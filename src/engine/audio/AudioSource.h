#pragma once
// A sound player on a scene object. It plays its own clip (Play, with loop, pause and the playback
// time) and any number of overlapping one-shots (PlayOneShot, which leaves the clip alone), all
// through one output group of the mixer, at its volume and stereo pan.
//
// Pan runs from -1 (left) to 1 (right) on a constant-power law, so a sound keeps its loudness as
// it moves across. A positional source is also quieter the farther it is from the listener (the
// AudioListener component, on the player), by the model in DistanceModel.h; its pan stays what the
// game sets, because the game places sounds in lanes, not by geometry.
//
// Without an AudioSystem in the world the source plays nothing and reports not playing. Disabling
// or destroying it stops its sounds. IsPlaying turns false when a non-looping clip has finished
// (the audio thread reports it), so game code can wait on it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/VoiceId.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    // Copies the configuration (clip, volume, pan, loop, group, distances); nothing plays.
    AudioSource(const AudioSource& other);

    // ---- configuration
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A different clip (or none) stops the one playing; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);   // 0 to 1
    float Pan() const { return pan_; }
    void SetPan(float pan);         // -1 to 1
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // The group sounds go through; a change applies to sounds started afterwards.
    MixerGroup Group() const { return group_; }
    void SetGroup(MixerGroup group) { group_ = group; }
    bool Positional() const { return positional_; }
    void SetPositional(bool positional) { positional_ = positional; }
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);
    // How steeply the sound falls beyond minDistance (see DistanceGain): 1 is open air.
    float Rolloff() const { return rolloff_; }
    void SetRolloff(float rolloff);

    // ---- playing
    // Plays the clip from its start (restarting it if it was playing). No clip: stops the clip.
    void Play();
    // Plays the clip once, at volumeScale times the volume, over whatever is sounding.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Something of this source is sounding: the clip or a one-shot, not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip (0 when it is not playing).
    float Time() const;
    // The distance attenuation applied now (1 for a non-positional source or no listener).
    float DistanceAttenuation() const;
    // How far the source is from the listener, in world units; -1 for a non-positional source or
    // when there is no listener.
    float ListenerDistance() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;
    void ForgetEnded(AudioSystem& system) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pan_ = 0;
    bool loop_ = false;
    MixerGroup group_ = MixerGroup::Effects;
    bool positional_ = false;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    float rolloff_ = 1;

    VoiceId voice_;
    mutable std::vector<VoiceId> oneShots_;
    bool paused_ = false;
};

} // namespace engine
