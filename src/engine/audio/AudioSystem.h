#pragma once
// The audio layer's main-thread half: owns the mixer, the output (sound card, offline renderer or
// muted), the stream decoder and the recorder; keeps the table of playing voices; and, in its
// AfterUpdate step, turns the sources' state (volume, pan, distance to the listener) and the
// mixer snapshot into commands for the audio thread.
//
// Reaching it: a system serves one World. AudioSystem::Of(world) finds the one created for that
// world, or null; sources look it up on each call, so a world without one is silent and harmless
// (its sources play nothing and report not playing).
//
// Output modes:
//  - Device: SDL2's audio device. If none can be opened the system warns once and runs muted (as
//    Null). Voices then still end on time: the muted mix is rendered and thrown away.
//  - Offline: each frame mixes exactly the frames of that frame's real time, on the main thread,
//    so headless runs and tests get the same samples every time and --record-audio works headless.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/MixElsewhere.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixTap.h"
#include "engine/audio/MixerState.h"
#include "engine/audio/VoiceId.h"
#include "engine/events/Event.h"
#include "engine/scene/System.h"
#include "engine/scene/Weak.h"

namespace engine {

class AudioSource;
class AudioRecorder;
class HrtfLoader;
class HrtfSet;
class OfflineRenderer;
class SdlAudioDevice;
class StreamDecoder;
class World;

enum class AudioOutput { Device, Offline, Null };

struct AudioOptions {
    AudioOutput output = AudioOutput::Device;
    int bufferFrames = 512;   // device buffer; 256 to 512 keeps latency near 10 ms
    // Measurements only (the latency benchmark): called on the audio thread after each buffer.
    void (*deviceObserver)(void* user, const float* interleaved, int frames) = nullptr;
    void* deviceObserverUser = nullptr;
    // The same, for an output that tells when each buffer left it (the page's audio worklet):
    // called on the main thread with the buffer's steady-clock time.
    void (*deviceTimedObserver)(void* user, int frames, int64_t leftNs) = nullptr;
    // Where the platform renders the mix outside this process's callback (the page's audio
    // worklet): tried first for a Device output; SDL's device when it gives null or fails later.
    MixElsewhereOpener openElsewhere = nullptr;
};

// Raised on the main thread each time a voice starts, for whoever traces what the game plays.
struct AudioPlayEvent {
    const AudioClip& clip;
    const AudioSource& source;
    bool oneShot;
    float volumeScale;   // the one-shot's scale; 1 for Play
    VoiceId voice;
};

class AudioSystem : public System {
public:
    // Creates the output and adds itself to the world's systems.
    AudioSystem(World& world, const AudioOptions& options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Of(const World& world);

    AudioOutput Output() const { return output_; }   // Null when the device could not be opened
    int DeviceBufferFrames() const;

    // ---- mixer
    void TransitionToSnapshot(MixerSnapshotId snapshot, float seconds) { mix_.TransitionTo(snapshot, seconds); }
    MixerState& Mix() { return mix_; }
    const MixerState& Mix() const { return mix_; }
    void SetGroupVolume(MixerGroup group, float db);
    void SetGroupLowPass(MixerGroup group, float hz);
    // The player's own volume for a group (a linear gain, 0 to 1), on top of whatever the snapshots
    // do: the snapshots shape the mix, the player's settings scale it.
    void SetGroupTrim(MixerGroup group, float gain);
    float GroupTrim(MixerGroup group) const { return trims_[GroupIndex(group)]; }
    // Voices of a clip of this name play at no volume from now on; everything else about them
    // (their length, their end) is as before. For taking a mix apart into its parts.
    void SilenceClip(const std::string& name) { silenced_.push_back(name); }
    // The ducking's key (see DuckSettings): on while the game wants its bed down.
    void SetDuckKey(bool on);
    // Both channels carry the same mix (for one ear or one speaker).
    void SetMono(bool mono);
    bool Mono() const { return mono_; }

    // ---- headphones: positional sounds of the world group rendered for two ears through the
    // head-related transfer functions of a SOFA file, instead of the stereo pan.
    struct BinauralSettings {
        // The direction of a source at pan -1 or 1 (left, right), in degrees from straight ahead;
        // a pan between turns it in proportion, so the lanes keep the places the pan gives them.
        float panDegrees = 70;
        // The far field's low-pass: what a source at its maxDistance is darkened to.
        float farCutoffHz = 2500;
    };
    void SetBinauralSettings(const BinauralSettings& settings);
    const BinauralSettings& GetBinauralSettings() const { return binauralSettings_; }
    // Reads the file and renders for headphones from the next update. A file that is missing or
    // cannot be read leaves the sound in stereo: one warning names the file and what is wrong, and
    // false is returned. The sets read stay loaded, so switching back is at once.
    bool UseHeadphones(const std::filesystem::path& sofaFile);
    // The same, with the file read on a thread of its own: the sound stays as it is until the set
    // is read (checked at each update), then switches to it, or stays in stereo with the warning.
    // UseHeadphones with the same file meanwhile waits for that read; UseStereo keeps stereo.
    void UseHeadphonesWhenRead(const std::filesystem::path& sofaFile);
    // A set is still being read on its own thread.
    bool ReadingHeadphones() const { return reading_ != nullptr; }
    void UseStereo();
    bool Headphones() const { return hrtf_ != nullptr; }
    // The set in use (null in stereo).
    const HrtfSet* Hrtf() const { return hrtf_; }

    // ---- recording (--record-audio): the mix from now on goes to a 32-bit float WAV file.
    // Returns false, after one warning, when the file cannot be created.
    bool StartRecording(const std::filesystem::path& path);
    void StopRecording();   // completes the file; also done when the system goes away
    bool IsRecording() const { return recorder_ != nullptr; }

    // ---- offline output, for tests: keeps every mixed frame (Offline and Null modes).
    void CaptureOutput(bool on);
    std::vector<float> TakeCapturedOutput();
    int64_t FramesRendered() const { return mixer_->FramesRendered(); }
    // Frames of a group's voices mixed by the audio callback so far (Mixer::FramesMixedIn).
    int64_t FramesMixedIn(MixerGroup group) const { return mixer_->FramesMixedIn(group); }

    // ---- taps: listeners on the mixed output (see MixTap). A tap must be removed before it dies.
    void AddTap(MixTap& tap);
    void RemoveTap(MixTap& tap);

    Event<const AudioPlayEvent&> OnPlay;

    // ---- for AudioSource (main thread)
    VoiceId StartVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
    void StopVoice(VoiceId id);
    void PauseVoice(VoiceId id, bool paused);
    void SetVoiceLoop(VoiceId id, bool loop);
    // Started and not yet ended or stopped (paused voices count as alive).
    bool IsVoiceAlive(VoiceId id) const;
    bool IsVoicePaused(VoiceId id) const;
    double VoiceTime(VoiceId id) const;
    // The output frame the voice began at (see Mixer::VoiceStatus::firstFrame); -1 until the
    // mixer has taken it in, and for a voice that is gone.
    int64_t VoiceFirstFrame(VoiceId id) const;
    int PlayingVoices() const;

    void AfterUpdate(World& world) override;

private:
    struct Slot {
        uint64_t serial = 0;
        bool inUse = false;
        bool stopSent = false;
        bool paused = false;
        bool oneShot = false;
        bool loopSent = false;
        float volumeScale = 1;
        float sentLeft = -1, sentRight = -1;
        float sentGain = -1, sentAzimuth = 0, sentFar = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioStream> stream;
        Weak<AudioSource> owner;
    };
    const Slot* Find(VoiceId id) const;
    Slot* Find(VoiceId id);
    void Send(const MixerCommand& c);
    void ComputeGains(const AudioSource& source, const AudioClip& clip, float volumeScale, MixerCommand& c) const;
    void SendBinaural();
    bool FinishReading();
    void FollowSources();
    void FreeEnded();
    void SendGroups();
    void RenderOffline(World& world);
    void DrainCapture();
    void Feed(const float* interleaved, int64_t frames);
    void UpdateDeviceCapture();
    bool HasDevice() const;
    void OpenSdlDevice(const AudioOptions& options);
    // The output elsewhere failed to start: SDL's device (or silence) from now on.
    void LeaveElsewhere();
    AudioOptions options_;

    World& world_;
    AudioOutput output_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<StreamDecoder> decoder_;
    std::unique_ptr<SdlAudioDevice> device_;
    // The mix rendered elsewhere (the page's audio worklet) instead of by SDL's device.
    std::unique_ptr<MixElsewhere> elsewhere_;
    std::unique_ptr<OfflineRenderer> offline_;
    std::unique_ptr<AudioRecorder> recorder_;
    MixerState mix_;
    SnapshotSettings sentGroups_;
    LimiterSettings sentLimiter_;
    DuckSettings sentDuck_;
    bool duckKey_ = false;
    std::array<float, kMixerGroupCount> trims_{1, 1, 1, 1, 1, 1};
    bool mono_ = false;
    bool groupsSent_ = false;
    BinauralSettings binauralSettings_;
    std::vector<std::shared_ptr<const HrtfSet>> hrtfSets_;   // every set read, alive with the mixer
    const HrtfSet* hrtf_ = nullptr;
    std::unique_ptr<HrtfLoader> reading_;   // a set being read on its own thread
    bool useWhenRead_ = false;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> usedSlots_;
    double lastRealTime_ = 0;
    double startRealTime_ = 0;
    bool capturing_ = false;
    std::vector<float> captured_;
    std::vector<float> scratch_;
    std::vector<MixTap*> taps_;
    std::vector<std::string> silenced_;
};

} // namespace engine
