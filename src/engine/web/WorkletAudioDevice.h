#pragma once
// The page's sound through an audio worklet of its own: a mixer (the engine's, built as a module of
// its own: web/worklet) renders inside the browser's audio thread, so the sound goes on while the
// main thread is busy, and the main thread only sends it what to play.
//
// The audio system sends its commands to its Mixer as everywhere; here nobody renders that mixer.
// Once a frame, Pump takes the commands out of it and posts them to the worklet in one batch, with
// what they point to sent ahead once (a clip's samples the first time it plays, a headphone set the
// first time it is used) and a stream's frames as they are decoded. The worklet reports back after
// every few blocks; Pump hands its totals, each voice's position, first frame and end to the Mixer
// (Mixer::MirrorVoice), so the rest of the audio layer reads them as it would the callback's, and
// the mix itself when capture is on. A voice's report counts only for the voice last started in its
// slot, so a late report of an old voice never ends a new one.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/MixElsewhere.h"
#include "engine/web/WorkletCommand.h"

namespace engine {

class AudioClip;
class AudioStream;
class HrtfSet;
class Mixer;
struct MixerCommand;

class WorkletAudioDevice : public MixElsewhere {
public:
    // The worklet's block: the browser renders 128 frames at a time.
    static constexpr int kBufferFrames = 128;
    // How far ahead of the worklet a stream's frames are sent: 0.5 s, under its ring of 0.68 s.
    static constexpr int64_t kStreamAheadFrames = kMixRate / 2;

    struct Options {
        // Called on the main thread for each block the worklet reported, with the steady-clock time
        // it left the worklet's mixer.
        void (*observer)(void* user, int frames, int64_t leftNs) = nullptr;
        void* observerUser = nullptr;
    };

    // Whether the page asks for the worklet (not ?audio=script) and the browser has one.
    static bool Wanted();
    // Starts the page's audio context and its worklet; null when the page cannot.
    static std::unique_ptr<WorkletAudioDevice> Open(Mixer& mixer, const Options& options);
    // The opener the start-up code hands to the audio system: the worklet when the page wants it.
    static MixElsewhereOpener Opener();
    ~WorkletAudioDevice() override;
    WorkletAudioDevice(const WorkletAudioDevice&) = delete;
    WorkletAudioDevice& operator=(const WorkletAudioDevice&) = delete;

    // The one device the page's reports go to (null when none is open).
    static WorkletAudioDevice* Current() { return current_; }

    // Before a Start of this clip is sent: its samples go to the worklet if they are not there.
    int BufferFrames() const override { return kBufferFrames; }
    void WillPlay(const std::shared_ptr<const AudioClip>& clip) override;
    // Once a frame, after the audio system's commands: forwards them, applies what came back.
    void Pump() override;
    // The worklet could not start after all (its files did not load, its module would not run):
    // the page has said why once, and the audio system goes back to SDL's device.
    bool Failed() const override;

    // ---- from the page, between frames
    uint8_t* Inbox(int bytes);
    void TakeReport(int bytes);
    void TakeBlock(int frames, double leftMs);
    void TakeCapture(int frames);

private:
    struct ClipEntry {
        std::weak_ptr<const AudioClip> clip;
        int32_t id = -1;
    };
    struct Remote {
        uint32_t generation = 0;
        int64_t position = 0;
        int64_t firstFrame = -1;
        bool ended = false;
        bool fresh = false;   // reported since the last Pump
    };
    struct StreamFeed {
        AudioStream* stream = nullptr;
        uint32_t generation = 0;
        int64_t sent = 0;
        int64_t consumed = 0;
    };

    WorkletAudioDevice(Mixer& mixer, const Options& options);
    void Forward(const MixerCommand& c);
    int32_t HrtfId(const HrtfSet* set);
    void FeedStreams();
    void ForgetClips();

    Mixer& mixer_;
    Options options_;
    std::unordered_map<const void*, ClipEntry> clips_;   // by the clip's first channel's samples
    std::vector<int32_t> freeClipIds_;
    int32_t nextClipId_ = 0;
    std::vector<const HrtfSet*> hrtfs_;   // sent, by id; kept alive by the audio system
    std::vector<uint32_t> generations_;   // Starts sent, by slot
    std::vector<Remote> remote_;          // what the worklet last said, by slot
    std::vector<uint32_t> reported_;      // slots with a fresh entry
    std::vector<StreamFeed> streams_;     // by slot
    std::vector<uint32_t> streamSlots_;
    std::vector<WorkletCommand> batch_;
    std::vector<float> streamScratch_;
    std::vector<uint8_t> inbox_;
    int64_t rendered_ = 0;
    int64_t groupFrames_[kMixerGroupCount] = {};
    bool capturing_ = false;
    int pumps_ = 0;
    static WorkletAudioDevice* current_;
};

} // namespace engine
