/*
 * Runs the sound of one world: it hands out voice slots, sends commands to the mixer and keeps the
 * mixer in step with the sources and the mix settings. Output goes to a platform output elsewhere,
 * to SDL's device or, with neither, to an offline renderer. AfterUpdate drives the frame: settings
 * and gains go out first, then sound is rendered or captured, then ended slots are taken back.
 * Last-sent values are remembered so that unchanged ones are not sent again. A slot's clip and
 * stream are held until the mixer reports the voice ended, because the audio thread may still be
 * reading them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/DistanceModel.h"
#include "engine/audio/HrtfLoader.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/OfflineRenderer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/StreamDecoder.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Neither pointer is owned; the system's destructor takes its entry out, so Of cannot return a
// system that is gone.
struct Registration {
    const World* world;
    AudioSystem* system;
};
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}
// Serials are unique in the process, so ids from a system that is gone never match a new one's.
uint64_t g_nextSerial = 1;
constexpr float kQuarterPi = 0.78539816f;
constexpr float kRadiansPerDegree = 0.01745329252f;
} // namespace

// The outputs are tried in order, each only when the one before is absent: elsewhere, SDL's
// device, the offline renderer. The decoder has to exist before the offline renderer, which takes
// a reference to it.
AudioSystem::AudioSystem(World& world, const AudioOptions& options)
    : world_(world), output_(options.output), mixer_(std::make_unique<Mixer>()) {
    assert(!Of(world) && "this world already has an AudioSystem; create one per world");
    // The platform may render the mix elsewhere (the page's audio worklet); else SDL's device.
    if (output_ == AudioOutput::Device && options.openElsewhere) {
        decoder_ = std::make_unique<StreamDecoder>(StreamDecoder::Mode::Synchronous);
        elsewhere_ = options.openElsewhere(*mixer_, options.deviceTimedObserver, options.deviceObserverUser);
        // Dropped again so that OpenSdlDevice can choose a threaded decoder where the build has
        // threads.
        if (!elsewhere_) decoder_.reset();
    }
    // Kept because LeaveElsewhere may have to open the SDL device much later.
    options_ = options;
    if (output_ == AudioOutput::Device && !elsewhere_) OpenSdlDevice(options);
    if (!decoder_) decoder_ = std::make_unique<StreamDecoder>(StreamDecoder::Mode::Synchronous);
    if (!HasDevice()) offline_ = std::make_unique<OfflineRenderer>(*mixer_, *decoder_);

    slots_.resize(kMaxVoices);
    freeSlots_.reserve(kMaxVoices);
    // Pushed from the highest index down, so back() hands out slot 0 first.
    for (uint32_t i = kMaxVoices; i-- > 0;) freeSlots_.push_back(i);
    lastRealTime_ = startRealTime_ = world.Time().RealTime();
    SendGroups();
    Registry().push_back({&world, this});
    world.AddSystem(*this);
}

// On failure this leaves device_ and decoder_ empty and the output set to Null; both callers then
// make a synchronous decoder and an offline renderer.
void AudioSystem::OpenSdlDevice(const AudioOptions& options) {
    decoder_ = std::make_unique<StreamDecoder>(StreamDecoder::kHasThreads ? StreamDecoder::Mode::Thread
                                                                          : StreamDecoder::Mode::Synchronous);
    std::string error;
    SdlAudioDevice::Options deviceOptions;
    // A request for 16 frames becomes 64, and one for 8192 becomes 4096.
    deviceOptions.bufferFrames = std::clamp(options.bufferFrames, 64, 4096);
    deviceOptions.observer = options.deviceObserver;
    deviceOptions.observerUser = options.deviceObserverUser;
    device_ = SdlAudioDevice::Open(*mixer_, deviceOptions, error);
    if (!device_) {
        Log::Once(LogLevel::Warning, "No audio device could be opened (" + error + "); the game runs muted.");
        output_ = AudioOutput::Null;
        decoder_.reset();
    }
}

void AudioSystem::LeaveElsewhere() {
    elsewhere_.reset();
    // What the worklet was asked to play is lost: its voices end now, and the mix's settings go to
    // the new device's mixer again.
    for (uint32_t index : usedSlots_) mixer_->Release(VoiceSlot{index});
    // Done before OpenSdlDevice, which replaces the decoder that the old streams were opened on.
    FreeEnded();
    OpenSdlDevice(options_);
    if (!decoder_) decoder_ = std::make_unique<StreamDecoder>(StreamDecoder::Mode::Synchronous);
    if (!device_) offline_ = std::make_unique<OfflineRenderer>(*mixer_, *decoder_);
    // Makes the next SendGroups resend the groups, limiter and ducking; AfterUpdate calls it right
    // after this.
    groupsSent_ = false;
    // The command is built by hand because SetMono returns early when the value has not changed;
    // the same goes for the duck key below.
    if (mono_) {
        MixerCommand c;
        c.type = MixerCommandType::SetMono;
        c.loop = true;
        Send(c);
    }
    if (duckKey_) {
        MixerCommand c;
        c.type = MixerCommandType::SetDuckKey;
        c.loop = true;
        Send(c);
    }
    if (hrtf_) SendBinaural();
    UpdateDeviceCapture();
}

AudioSystem::~AudioSystem() {
    // Leaving the world and the registry comes first, so no update or lookup reaches a system that
    // is half torn down.
    world_.RemoveSystem(*this);
    std::erase_if(Registry(), [this](const Registration& r) { return r.system == this; });
    device_.reset();   // the callback stops before the mixer and the streams go
    elsewhere_.reset();
    // With the outputs gone no more frames arrive, so this collects the last of them, and it must
    // happen while the recorder still exists.
    DrainCapture();
    recorder_.reset();
}

AudioSystem* AudioSystem::Of(const World& world) {
    for (const auto& r : Registry()) {
        if (r.world == &world) return r.system;
    }
    return nullptr;
}

int AudioSystem::DeviceBufferFrames() const {
    if (elsewhere_) return elsewhere_->BufferFrames();
    return device_ ? device_->BufferFrames() : 0;
}

bool AudioSystem::HasDevice() const {
    if (elsewhere_) return true;
    return device_ != nullptr;
}

void AudioSystem::SetGroupVolume(MixerGroup group, float db) {
    // The whole group is read and written back so that its low-pass stays as it was. The mixer
    // hears of the change at the next SendGroups.
    GroupSettings g = mix_.Group(group);
    g.volumeDb = db;
    mix_.SetGroup(group, g);
}

void AudioSystem::SetDuckKey(bool on) {
    if (on == duckKey_) return;
    duckKey_ = on;
    MixerCommand c;
    c.type = MixerCommandType::SetDuckKey;
    // The command's loop field carries the on/off state for this type, as it does for SetMono.
    c.loop = on;
    Send(c);
}

// Trims are kept outside the mix settings that SendGroups compares, so a new trim alone would go
// unnoticed without clearing groupsSent_.
void AudioSystem::SetGroupTrim(MixerGroup group, float gain) {
    trims_[GroupIndex(group)] = std::clamp(gain, 0.0f, 1.0f);
    groupsSent_ = false;   // resend every group with its new gain at the next update
}

void AudioSystem::SetMono(bool mono) {
    if (mono == mono_) return;
    mono_ = mono;
    MixerCommand c;
    c.type = MixerCommandType::SetMono;
    c.loop = mono;
    Send(c);
}

void AudioSystem::SetBinauralSettings(const BinauralSettings& settings) {
    binauralSettings_ = settings;
    SendBinaural();
}

// Returns whether the file's set is now in use. A file already being read is finished through its
// loader rather than loaded twice, and a set read earlier is reused.
bool AudioSystem::UseHeadphones(const std::filesystem::path& sofaFile) {
    if (reading_ && reading_->Path() == sofaFile) {
        useWhenRead_ = true;
        return FinishReading();
    }
    // A read of some other file may still be under way; when it finishes it is only stored and
    // does not override this choice.
    useWhenRead_ = false;
    for (const auto& set : hrtfSets_) {
        if (set->Path() == sofaFile) {
            hrtf_ = set.get();
            SendBinaural();
            return true;
        }
    }
    std::string error;
    auto set = HrtfSet::Load(sofaFile, error);
    if (!set) {
        Log::Once(LogLevel::Warning, error + "; the sound stays in stereo.");
        UseStereo();
        return false;
    }
    Log::Info("Headphone sound from \"" + sofaFile.string() + "\" (" + set->Description() + ").");
    // hrtf_ and the mixer command carry a bare pointer, so the set stays in hrtfSets_ even after a
    // switch to another one.
    hrtf_ = set.get();
    hrtfSets_.push_back(std::move(set));
    SendBinaural();
    return true;
}

void AudioSystem::UseHeadphonesWhenRead(const std::filesystem::path& sofaFile) {
    for (const auto& set : hrtfSets_) {
        if (set->Path() == sofaFile) {
            UseHeadphones(sofaFile);
            return;
        }
    }
    if (!reading_ || reading_->Path() != sofaFile) {
        // There is one loader at a time, so an earlier file is finished before the next begins. If
        // it was wanted, it is used until the new one is ready.
        if (reading_) FinishReading();
        reading_ = std::make_unique<HrtfLoader>(sofaFile);
    }
    // Also set when this file was already being read, since UseStereo may have withdrawn the
    // request in between.
    useWhenRead_ = true;
}

// Needs a loader in reading_. The result tells whether the file was read, not whether its set is
// in use: a set no longer wanted is stored for later and still returns true.
bool AudioSystem::FinishReading() {
    HrtfLoader::Result read = reading_->Take();
    // Copied, because the loader that holds the path is destroyed on the next line.
    const std::filesystem::path file = reading_->Path();
    reading_.reset();
    const bool use = useWhenRead_;
    useWhenRead_ = false;
    if (!read.set) {
        Log::Once(LogLevel::Warning, read.error + "; the sound stays in stereo.");
        if (use) UseStereo();
        return false;
    }
    hrtfSets_.push_back(read.set);
    if (!use) return true;
    Log::Info("Headphone sound from \"" + file.string() + "\" (" + read.set->Description() + ").");
    hrtf_ = read.set.get();
    SendBinaural();
    return true;
}

void AudioSystem::UseStereo() {
    // Cleared even when the sound is already stereo, or a read still under way would switch
    // headphones on later.
    useWhenRead_ = false;
    if (!hrtf_) return;
    hrtf_ = nullptr;
    SendBinaural();
}

void AudioSystem::SendBinaural() {
    MixerCommand c;
    c.type = MixerCommandType::SetBinaural;
    c.hrtf = hrtf_;
    c.cutoffHz = binauralSettings_.farCutoffHz;
    Send(c);
}

void AudioSystem::SetGroupLowPass(MixerGroup group, float hz) {
    GroupSettings g = mix_.Group(group);
    g.lowPassHz = hz;
    mix_.SetGroup(group, g);
}

// ---------------------------------------------------------------- voices

const AudioSystem::Slot* AudioSystem::Find(VoiceId id) const {
    // A slot is reused but a serial is not. If slot 3 was voice 10 and is now voice 11, the id {3,
    // 10} finds nothing, so sources may keep old ids without harm to newer voices.
    if (!id.Valid() || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.inUse && s.serial == id.serial ? &s : nullptr;
}

AudioSystem::Slot* AudioSystem::Find(VoiceId id) {
    return const_cast<Slot*>(static_cast<const AudioSystem*>(this)->Find(id));
}

// A command that finds the queue full is logged and not tried again. StartVoice goes to the mixer
// directly because it has to undo its slot in that case.
void AudioSystem::Send(const MixerCommand& c) {
    if (!mixer_->Send(c)) {
        Log::Once(LogLevel::Warning, "The audio command queue is full (the audio thread has stalled); sound changes are lost.");
    }
}

// Fills in both the left and right gains and the plain gain with azimuth, whatever the current
// output mode, so a switch between stereo and headphones needs no new values from here.
void AudioSystem::ComputeGains(const AudioSource& source, const AudioClip& clip, float volumeScale, MixerCommand& c) const {
    const float distance = source.ListenerDistance();
    const float attenuation = distance < 0 ? 1.0f : DistanceGain(distance, source.MinDistance(), source.MaxDistance(), source.Rolloff());
    // A silenced clip gets gain 0 but still runs as a voice, so its playing time and its end stay
    // the same.
    const bool silenced = !silenced_.empty() && std::find(silenced_.begin(), silenced_.end(), clip.Name()) != silenced_.end();
    const float volume = silenced ? 0.0f : source.Volume() * volumeScale * attenuation;
    c.positional = source.Positional();
    c.gain = volume;
    // The sign is flipped: pan -1 (left) gives a positive angle and pan 1 (right) a negative one.
    c.azimuth = -source.Pan() * binauralSettings_.panDegrees * kRadiansPerDegree;
    c.far = DistanceDarkening(distance, source.MinDistance(), source.MaxDistance());
    float& left = c.gainLeft;
    float& right = c.gainRight;
    const float angle = (source.Pan() + 1.0f) * kQuarterPi;   // 0 = hard left, pi/2 = hard right
    // At pan 0 the angle is pi/4 and both sides get about 0.707, whose squares add up to 1. At pan
    // 1 the left gets 0 and the right 1.
    const float l = std::cos(angle), r = std::sin(angle);
    if (clip.Channels() == 1) {
        left = volume * l;
        right = volume * r;
    } else {
        // Stereo clips balance on the same law, normalised so the centre leaves both sides alone.
        left = volume * std::min(1.0f, l * 1.41421356f);
        // At the centre 0.7071 * 1.4142 gives 1 on both sides. At pan 0.5 the left falls to about
        // 0.54, while the right would be 1.31 and is held at 1.
        right = volume * std::min(1.0f, r * 1.41421356f);
    }
}

VoiceId AudioSystem::StartVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip, bool oneShot,
                                float volumeScale) {
    // An empty clip gets no voice: a looping stream of it would have no frame to put in the ring,
    // and its Fill would not return.
    if (!clip || clip->Frames() == 0) return {};
    // Voices that ended since the last update give their slots back before the free list is
    // checked.
    FreeEnded();
    if (freeSlots_.empty()) {
        Log::Once(LogLevel::Warning, "More than " + std::to_string(kMaxVoices) +
                                         " sounds at once; new sounds are dropped until some end.");
        return {};
    }
    // Only looked at here and popped once the command is sent, so a failed start leaves the free
    // list untouched.
    const uint32_t index = freeSlots_.back();
    Slot& s = slots_[index];
    s = Slot{};
    s.serial = g_nextSerial++;
    s.oneShot = oneShot;
    s.volumeScale = volumeScale;
    s.owner = &owner;
    s.clip = clip;
    s.loopSent = !oneShot && owner.Loop();

    MixerCommand c;
    c.type = MixerCommandType::Start;
    c.slot = VoiceSlot{index};
    c.group = owner.Group();
    c.loop = s.loopSent;
    c.channels = clip->Channels();
    c.frames = clip->Frames();
    // A live feed has no known end to loop from, so the owner's loop setting is overruled.
    if (clip->LiveFeed()) {
        s.loopSent = false;
        c.loop = false;
        s.stream = clip->LiveFeed();
        c.stream = s.stream.get();
    } else if (clip->IsStreamed()) {
        s.stream = decoder_->Open(clip, s.loopSent);
        c.stream = s.stream.get();
    } else {
        c.data[0] = clip->ChannelData(0);
        // For a mono clip Channels() - 1 is 0, so both entries point at the same channel; for
        // stereo the second is channel 1.
        c.data[1] = clip->ChannelData(clip->Channels() - 1);
        c.pcm16[0] = clip->Pcm16Data(0);
        c.pcm16[1] = clip->Pcm16Data(clip->Channels() - 1);
    }
    ComputeGains(owner, *clip, volumeScale, c);
    // Recorded so that FollowSources sends gains only once they differ from those in the start
    // command.
    s.sentLeft = c.gainLeft;
    s.sentRight = c.gainRight;
    s.sentGain = c.gain;
    s.sentAzimuth = c.azimuth;
    s.sentFar = c.far;

    if (elsewhere_) elsewhere_->WillPlay(clip);
    // Claimed before sending, since the audio thread may pick the command up as soon as it is
    // queued.
    mixer_->Claim(c.slot);
    if (!mixer_->Send(c)) {
        mixer_->Release(c.slot);
        if (s.stream) s.stream->Close();
        s = Slot{};
        Log::Once(LogLevel::Warning, "The audio command queue is full (the audio thread has stalled); sound changes are lost.");
        return {};
    }
    // Until this is set Find does not see the slot, so the id must not be given out earlier.
    s.inUse = true;
    freeSlots_.pop_back();
    usedSlots_.push_back(index);
    const VoiceId id{index, s.serial};
    // Invoked last, when the slot is fully booked, so a handler can already use the id, for
    // instance to stop the voice.
    OnPlay.Invoke(AudioPlayEvent{*clip, owner, oneShot, volumeScale, id});
    return id;
}

// Only asks for the stop. The slot stays taken until the mixer reports the end and FreeEnded
// collects it, but IsVoiceAlive is false from here on.
void AudioSystem::StopVoice(VoiceId id) {
    Slot* s = Find(id);
    if (!s || s->stopSent) return;
    s->stopSent = true;
    MixerCommand c;
    c.type = MixerCommandType::Stop;
    c.slot = VoiceSlot{id.slot};
    Send(c);
}

void AudioSystem::PauseVoice(VoiceId id, bool paused) {
    Slot* s = Find(id);
    // Asking for the state a voice is already in sends nothing, so AudioSource can unpause its
    // whole list, including a one-shot it has just started.
    if (!s || s->stopSent || s->paused == paused) return;
    s->paused = paused;
    MixerCommand c;
    c.type = paused ? MixerCommandType::Pause : MixerCommandType::Resume;
    c.slot = VoiceSlot{id.slot};
    Send(c);
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
    Slot* s = Find(id);
    if (!s || s->stopSent || s->loopSent == loop) return;
    s->loopSent = loop;
    // Both sides need to know: the stream decides whether to rewind its file, the mixer whether
    // the voice ends.
    if (s->stream) s->stream->SetLoop(loop);
    MixerCommand c;
    c.type = MixerCommandType::SetLoop;
    c.slot = VoiceSlot{id.slot};
    c.loop = loop;
    Send(c);
}

bool AudioSystem::IsVoiceAlive(VoiceId id) const {
    const Slot* s = Find(id);
    return s && !s->stopSent && !mixer_->Status(VoiceSlot{id.slot}).ended.load(std::memory_order_acquire);
}

bool AudioSystem::IsVoicePaused(VoiceId id) const {
    const Slot* s = Find(id);
    return s && s->paused;
}

double AudioSystem::VoiceTime(VoiceId id) const {
    if (!IsVoiceAlive(id)) return 0;
    return static_cast<double>(mixer_->Status(VoiceSlot{id.slot}).position.load(std::memory_order_relaxed)) / kMixRate;
}

int64_t AudioSystem::VoiceFirstFrame(VoiceId id) const {
    // Unlike VoiceTime this still answers for a stopped or ended voice, until its slot is freed;
    // after that it gives -1.
    if (!Find(id)) return -1;
    return mixer_->Status(VoiceSlot{id.slot}).firstFrame.load(std::memory_order_acquire);
}

// Counts stopped voices too, until the mixer reports them ended.
int AudioSystem::PlayingVoices() const {
    int n = 0;
    for (uint32_t index : usedSlots_) {
        if (!mixer_->Status(VoiceSlot{index}).ended.load(std::memory_order_acquire)) ++n;
    }
    return n;
}

void AudioSystem::FreeEnded() {
    for (size_t i = 0; i < usedSlots_.size();) {
        const uint32_t index = usedSlots_[i];
        if (!mixer_->Status(VoiceSlot{index}).ended.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        // The audio thread is done with the slot: its clip and stream can be let go of here.
        Slot& s = slots_[index];
        // Closed before the slot lets go of it, since this is what tells the decoder to drop the
        // stream.
        if (s.stream) s.stream->Close();
        s = Slot{};
        freeSlots_.push_back(index);
        // The last entry fills the gap and i stays put so that it is looked at next: with slots 4,
        // 7, 2 and 4 ended, the list becomes 2, 7 and slot 2 follows.
        usedSlots_[i] = usedSlots_.back();
        usedSlots_.pop_back();
    }
}

// ---------------------------------------------------------------- the frame

void AudioSystem::FollowSources() {
    // StopVoice leaves usedSlots_ alone, so calling it inside this loop does not disturb the walk.
    for (uint32_t index : usedSlots_) {
        Slot& s = slots_[index];
        if (s.stopSent) continue;
        AudioSource* owner = s.owner.Get();
        if (!owner) {
            // The source is gone (its world or object was freed without a stop): so are its sounds.
            StopVoice(VoiceId{index, s.serial});
            continue;
        }
        MixerCommand c;
        c.type = MixerCommandType::SetGains;
        c.slot = VoiceSlot{index};
        ComputeGains(*owner, *s.clip, s.volumeScale, c);
        // Exact comparison is enough here: unchanged inputs give the same floats, so a source at
        // rest costs no commands.
        if (c.gainLeft != s.sentLeft || c.gainRight != s.sentRight || c.gain != s.sentGain ||
            c.azimuth != s.sentAzimuth || c.far != s.sentFar) {
            s.sentLeft = c.gainLeft;
            s.sentRight = c.gainRight;
            s.sentGain = c.gain;
            s.sentAzimuth = c.azimuth;
            s.sentFar = c.far;
            Send(c);
        }
    }
}

void AudioSystem::SendGroups() {
    const SnapshotSettings& now = mix_.Current();
    for (int g = 0; g < kMixerGroupCount; ++g) {
        const auto group = static_cast<MixerGroup>(g);
        if (groupsSent_ && now[group] == sentGroups_[group]) continue;
        MixerCommand c;
        c.type = MixerCommandType::SetGroup;
        c.group = group;
        // The trim multiplies the linear gain: a group at 0 dB, gain 1, with a trim of 0.5 goes
        // out at 0.5.
        c.groupGain = MixerState::DbToGain(now[group].volumeDb) * trims_[GroupIndex(group)];
        c.cutoffHz = now[group].lowPassHz;
        Send(c);
    }
    if (!groupsSent_ || mix_.Limiter() != sentLimiter_) {
        MixerCommand c;
        c.type = MixerCommandType::SetLimiter;
        c.limiter = mix_.Limiter();
        Send(c);
        sentLimiter_ = mix_.Limiter();
    }
    if (!groupsSent_ || mix_.Ducking() != sentDuck_) {
        MixerCommand c;
        c.type = MixerCommandType::SetDucking;
        c.duck = mix_.Ducking();
        Send(c);
        sentDuck_ = mix_.Ducking();
    }
    sentGroups_ = now;
    // Set last because the group, limiter and ducking checks above all read it.
    groupsSent_ = true;
}

void AudioSystem::RenderOffline(World& world) {
    // Exactly the frames of the real time so far, so rounding never drifts over a long run.
    const double elapsed = world.Time().RealTime() - startRealTime_;
    // If 1000 frames are due by now and 980 have been rendered, 20 are made. Counting from the
    // start lets the next frame absorb any rounding.
    const int64_t due = std::llround(elapsed * kMixRate) - mixer_->FramesRendered();
    if (due <= 0) return;
    scratch_.clear();
    offline_->Render(due, scratch_);
    const int64_t frames = static_cast<int64_t>(scratch_.size() / kMixChannels);
    Feed(scratch_.data(), frames);
    if (capturing_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

// The one place where mixed frames reach the recorder and the taps. The buffer is reused
// afterwards, so a tap must copy what it wants to keep.
void AudioSystem::Feed(const float* interleaved, int64_t frames) {
    if (recorder_) recorder_->Write(interleaved, frames);
    for (auto* tap : taps_) tap->OnMixedFrames(interleaved, frames);
}

void AudioSystem::UpdateDeviceCapture() {
    // Without a device RenderOffline passes its frames to Feed itself, so the mixer's capture is
    // not needed.
    if (HasDevice()) mixer_->SetCapture(recorder_ != nullptr || !taps_.empty());
}

void AudioSystem::DrainCapture() {
    if (!recorder_ && taps_.empty()) return;
    float buffer[4096 * kMixChannels];
    for (;;) {
        const size_t n = mixer_->DrainCapture(buffer, 4096);
        if (n == 0) break;
        Feed(buffer, static_cast<int64_t>(n));
    }
    if (mixer_->CaptureDropped() > 0) {
        Log::Once(LogLevel::Warning, "The audio recording fell behind the sound card; part of it is missing.");
    }
}

void AudioSystem::AfterUpdate(World& world) {
    // Done first, so the rest of this update already works with the new output.
    if (elsewhere_ && elsewhere_->Failed()) LeaveElsewhere();
    if (reading_ && reading_->Ready()) FinishReading();
    const double now = world.Time().RealTime();
    // The mix advances by real time before SendGroups, which then sends this frame's values.
    mix_.Advance(now - lastRealTime_);
    lastRealTime_ = now;
    SendGroups();
    FreeEnded();
    FollowSources();
    // Comes after SendGroups and FollowSources, so the frames are rendered with this frame's
    // settings.
    if (offline_) RenderOffline(world);
    else DrainCapture();
    // A device without a decoding thread: the streams are filled here, a frame's worth ahead of it.
    if (HasDevice() && !StreamDecoder::kHasThreads) decoder_->FillAll();
    // What this frame asked of the mix goes to the output elsewhere, and what it reported comes back.
    if (elsewhere_) elsewhere_->Pump();
    // Rendering or pumping may have ended more voices; their slots are free before the next frame.
    FreeEnded();
}

// ---------------------------------------------------------------- recording and capture

bool AudioSystem::StartRecording(const std::filesystem::path& path) {
    // The running recording is closed first, so if the new file cannot be created nothing is being
    // recorded.
    StopRecording();
    recorder_ = AudioRecorder::Create(path);
    if (!recorder_) return false;
    UpdateDeviceCapture();
    return true;
}

void AudioSystem::StopRecording() {
    if (!recorder_) return;
    // Frames still waiting in the capture belong to this recording, so they are written before the
    // recorder goes.
    if (HasDevice()) DrainCapture();
    recorder_.reset();
    UpdateDeviceCapture();
}

void AudioSystem::AddTap(MixTap& tap) {
    // A tap is held once, or it would be given the same frames twice. It is not owned, so it must
    // be removed before it is destroyed.
    if (std::find(taps_.begin(), taps_.end(), &tap) == taps_.end()) taps_.push_back(&tap);
    UpdateDeviceCapture();
}

void AudioSystem::RemoveTap(MixTap& tap) {
    taps_.erase(std::remove(taps_.begin(), taps_.end(), &tap), taps_.end());
    UpdateDeviceCapture();
}

// Samples are collected only by RenderOffline, so nothing gathers while a device plays. Switching
// off discards what has not been taken yet.
void AudioSystem::CaptureOutput(bool on) {
    capturing_ = on;
    if (!on) captured_.clear();
}

std::vector<float> AudioSystem::TakeCapturedOutput() {
    std::vector<float> out;
    // The swap hands the samples over without a copy and leaves captured_ empty, so capturing goes
    // on from here.
    out.swap(captured_);
    return out;
}

} // namespace engine
