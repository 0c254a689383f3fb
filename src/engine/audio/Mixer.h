#pragma once
// The audio thread's half of the audio layer: a fixed table of voices mixed into six group buses,
// each with a gain and a two-pole low-pass, all summed into Master. Render is the whole of the
// audio callback's work. It never allocates, locks, waits or touches a file: commands come in
// through a lock-free queue, and what the main thread needs back (each voice's position and end)
// is published through atomics in a fixed status table.
//
// Gains never jump: a change of a voice's or a group's gain glides over the next block (at most
// kMaxBlockFrames frames), and pause and stop fade out over kEdgeFadeFrames (or the block, when that
// is longer) before they take effect, so none of them clicks. A clip that starts on silence starts
// at its full gain, so attacks stay sharp; one whose first sample is not silent (a loop cut
// anywhere, a stream) fades in over kEdgeFadeFrames instead of jumping to it.
//
// The master output may go through a look-ahead limiter (MasterLimiter), which holds it under a
// ceiling between samples too; while it is on, everything comes out its latency later. Groups may
// duck while the main thread's key is on (Ducker), gliding block by block.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/BinauralRenderer.h"
#include "engine/audio/Ducker.h"
#include "engine/audio/KernelWidth.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/MixerCommand.h"
#include "engine/audio/SpscRing.h"

namespace engine {

class Mixer {
public:
    // What the audio thread publishes about each voice slot.
    struct VoiceStatus {
        std::atomic<int64_t> position{0};   // frames into the clip (wraps when looping)
        std::atomic<bool> ended{true};      // the slot is free for the main thread to reuse
        // The output frame the voice's first block began at (frames rendered before it, and the
        // limiter's delay), or -1
        // until the mixer has taken the voice in. For measuring the way from a play call to the
        // sound card; a stream whose decoder is still filling may sound a little later.
        std::atomic<int64_t> firstFrame{-1};
    };

    // Mixes with the widest kernels this processor runs.
    Mixer();
    // With kernels of the given width (both give the same output; for comparing their speed).
    explicit Mixer(KernelWidth width);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- main thread
    // False when the queue is full (the audio thread has not run for a long time).
    bool Send(const MixerCommand& command) { return commands_.Push(command); }
    const VoiceStatus& Status(VoiceSlot slot) const { return status_[slot.index]; }
    // Marks a slot as taken before its Start command is sent.
    void Claim(VoiceSlot slot);
    // Gives back a claimed slot whose Start command could not be sent.
    void Release(VoiceSlot slot);
    // The mixed output is also copied into a ring the main thread drains (the recorder). While
    // off, nothing is copied.
    void SetCapture(bool on) { capture_.store(on, std::memory_order_release); }
    size_t DrainCapture(float* interleaved, size_t maxFrames) {
        return captureRing_.PopMany(interleaved, maxFrames * kMixChannels) / kMixChannels;
    }
    // Frames the capture ring had no room for (the main thread fell behind by seconds).
    int64_t CaptureDropped() const { return captureDropped_.load(std::memory_order_relaxed); }
    bool Capturing() const { return capture_.load(std::memory_order_acquire); }

    // ---- main thread, for a mix rendered by another mixer somewhere else (the page's audio
    // worklet runs one of its own): the commands leave through TakeCommand instead of being
    // rendered here, and what the other mixer reports comes back through the Mirror calls, so the
    // rest of the audio layer reads this mixer's status as if it had rendered the sound itself.
    bool TakeCommand(MixerCommand& command) { return commands_.Pop(command); }
    void MirrorVoice(VoiceSlot slot, int64_t position, int64_t firstFrame, bool ended);
    void MirrorTotals(int64_t rendered, const int64_t* groupFrames);
    // Mixed frames the other mixer sent back while capture is on, for DrainCapture.
    void MirrorCapture(const float* interleaved, int frames);

    // ---- the rendering thread (device callback, or the main thread when offline)
    // Applies the waiting commands, then writes frames interleaved stereo frames.
    void Render(float* interleaved, int frames);
    int64_t FramesRendered() const { return rendered_.load(std::memory_order_relaxed); }
    int ActiveVoices() const { return activeCount_; }
    // Frames of sounding voices the audio callback has mixed into a group's bus so far (a voice
    // fading out or paused is not counted): how much of the voice group's speech reached the mix.
    int64_t FramesMixedIn(MixerGroup group) const {
        return groupFrames_[GroupIndex(group)].load(std::memory_order_relaxed);
    }

    // The group whose positional voices go through the headphone renderer while it is on (the
    // game's world sounds); positional voices of other groups keep their stereo pan.
    static constexpr MixerGroup kBinauralGroup = MixerGroup::World;
    // How long a voice's fade in (from a sample that is not silent) and its fade out on a stop or a
    // pause take: 3 ms, short enough to keep an attack, long enough that the edge is not a click.
    static constexpr int kEdgeFadeFrames = 144;

private:
    enum class Phase : uint8_t { Playing, Pausing, Paused, Stopping };
    struct Voice {
        // A clip's samples: floats, or 16-bit ones (then pcm16 is set and data is not).
        const float* data[2] = {nullptr, nullptr};
        const int16_t* pcm16[2] = {nullptr, nullptr};
        AudioStream* stream = nullptr;
        int64_t frames = 0;
        int64_t position = 0;
        float curLeft = 0, curRight = 0;    // gains reached at the end of the last block
        float wantLeft = 0, wantRight = 0;  // gains asked for
        int channels = 1;
        MixerGroup group = MixerGroup::Master;
        Phase phase = Phase::Playing;
        bool loop = false;
        bool active = false;
        bool streamStarted = false;
        bool positional = false;
        int fadeInLeft = 0;    // frames of the fade in still to go
        int fadeOutLeft = 0;   // frames of the fade out of a stop or a pause still to go
        float wantGain = 0, azimuth = 0, far = 0;   // asked for, for the headphone renderer
        BinauralVoice binaural;                      // what the renderer reached
    };
    // One voice's whole block, waiting to be mixed into its bus with the bus's next voices.
    struct PendingBlock {
        const void* src[2];       // each side's samples, floats or 16-bit as the bus's whole batch
        float gain[2], step[2];   // at the block's first frame, and per frame
        const Voice* voice;   // for asking for its next block once this one is mixed
    };
    static constexpr int kBatch = 4;   // voices mixed in one pass over a bus
    struct Bus {
        float buffer[2][kMaxBlockFrames];
        float gainCur = 1, gainTarget = 1;
        float coeff = 1;                  // one-pole coefficient; 1 = open
        float state[2][2] = {{0, 0}, {0, 0}};
        bool used = false;
        bool dirty = true;   // the buffer may hold something (at first: whatever memory held)
    };

    void Apply(const MixerCommand& c);
    // What share of its asked-for gain a voice reaches at the end of its next n frames, and moves
    // its fades on by them.
    static float EdgeShare(Voice& v, int n);
    void RenderBlock(float* interleaved, int frames);
    // Where a voice's block goes, and the stereo gains it glides by (per frame) on the way.
    struct Route {
        float* stereo[2];   // the pan's two sides: its bus, or the fade's buffer
        float left0, right0;   // at the block's first frame
        float dl, dr;
        bool binaural;      // through the headphone renderer
        bool both;          // and the stereo pan too (a switch between the two is fading)
    };
    // Mixes one voice for n frames; returns false when the voice has ended.
    bool MixVoice(Voice& v, int n);
    // A block wholly inside a clip, to be mixed with the bus's next voices in one pass.
    void QueueBlock(Voice& v, Bus& bus, const Route& route, int n);
    // The pieces of a block as a stream's decoder hands them over; returns the frames mixed and
    // sets ended when the stream ran out.
    int MixStream(Voice& v, const Route& route, int n, bool& ended);
    // A clip's block piece by piece (it wraps round a loop or ends within it); returns the frames
    // mixed and sets ended when the clip ran out.
    int MixClip(Voice& v, const Route& route, int n, bool& ended);
    // One piece of floats, `at` frames into the block, to wherever the route goes.
    void SendPiece(const Route& route, const float* left, const float* right, int at, int count, bool lasting, bool mono);
    void ProcessBus(Bus& bus, int n);
    // Mixes what waits for the bus. Whatever else adds to a bus flushes it first, so every bus
    // still sums its voices in the order they play.
    void Flush(Bus& bus, int n);
    void PrefetchNext(const Voice& v);
    // Takes an ended voice out of the mix. Its end is published only once its last block is in
    // the capture ring (PublishEnded), so a recording stopped when the main thread sees the end
    // still holds every frame the voice played.
    void Finish(uint32_t index);
    void PublishEnded();

    SpscRing<MixerCommand> commands_;
    VoiceStatus status_[kMaxVoices];
    Voice voices_[kMaxVoices];
    uint32_t active_[kMaxVoices];
    int activeCount_ = 0;
    uint32_t finished_[kMaxVoices];   // voices that ended in the block being rendered
    int finishedCount_ = 0;
    Bus buses_[kMixerGroupCount];
    // What waits for each bus (kept apart from the buses, whose buffers' places in memory the
    // mix's speed is sensitive to).
    struct Pending {
        PendingBlock blocks[kBatch];
        int count = 0;
        bool pcm16 = false;    // the blocks' samples are 16-bit (a batch is of one kind)
        bool stereo = false;   // the blocks' voices have two channels
    };
    Pending pending_[kMixerGroupCount];
    const KernelWidth width_;
    bool mono_ = false;   // both channels carry (left + right) / 2
    BinauralRenderer binaural_;
    MasterLimiter limiter_;   // on the master output, after mono
    Ducker ducker_;           // steps groups down while the key is on
    // A switch between stereo and headphones while sounds play is heard as a cross-fade: for a
    // moment positional voices go through both, the stereo pan into fadeBuffer_, and the two are
    // mixed with shares gliding over kModeFadeFrames. Switching on, the fade starts once the
    // renderer's first block comes out; switching off, the renderer runs until the fade is over.
    static constexpr int kModeFadeFrames = 960;   // 20 ms
    enum class ModeFade : uint8_t { None, ToHeadphones, ToStereo };
    float HeadphoneShare(int elapsed) const;
    ModeFade modeFade_ = ModeFade::None;
    int modeFadeElapsed_ = 0;
    bool fadeUsed_ = false;
    float fadeBuffer_[2][kMaxBlockFrames];
    float scratch_[2][kMaxBlockFrames];
    // The headphone renderer reads a clip's mono samples when the piece is finished, not when they
    // are added: a 16-bit voice's piece is widened to floats here, each voice of the piece in a
    // place of its own (kMaxVoices of kMaxBlockFrames), which stays put until the renderer is done.
    std::unique_ptr<float[]> widened_;
    int widenedUsed_ = 0;   // places taken in the piece being rendered
    float streamScratch_[kMaxBlockFrames * 2];
    std::atomic<int64_t> rendered_{0};
    int64_t blockStart_ = 0;   // output frame the block being rendered begins at
    std::atomic<int64_t> groupFrames_[kMixerGroupCount] = {};
    std::atomic<bool> capture_{false};
    SpscRing<float> captureRing_;
    std::atomic<int64_t> captureDropped_{0};
};

} // namespace engine
