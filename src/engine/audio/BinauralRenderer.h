#pragma once
// The headphone half of the mixer: renders positional voices for two ears through a set of
// head-related transfer functions (HrtfSet). Runs on the audio thread inside Mixer::Render and,
// like the rest of the mixer, never allocates, locks or touches a file once built.
//
// How it stays cheap with many voices: a voice is only panned, never delayed or filtered on its
// own, so it costs about what the stereo pan costs. Its mono signal goes into direction bins
// (every kBinDegrees round the head), shared by every voice, split between the two bins either
// side of it so it moves smoothly between them. A clip's samples go in once every voice of the
// piece is known, bin by bin, so each bin's row is loaded and stored once for several voices.
// Then each bin in use is read by each ear the set's delay for its direction late (to the frame)
// into that ear's rows of the two virtual directions either side of it (HrtfSet::kDirectionDegrees),
// and each direction in use runs its two rows through its ears' short minimum-phase filters, in
// the time domain: the cost is per bin and direction sounding, not per voice. Two neighbouring
// bins' delays differ by a frame or so, so a voice between them blends without an audible comb.
// Distance darkens a voice by sharing it between the near bins and coarser far bins (every
// kFarDegrees), each low-passed once before it is read: a voice grows brighter as it comes
// closer without a filter of its own.
//
// Nothing jumps: gains and the near/far share glide over each piece, and the direction turns at
// most kTurnRadiansPerSecond, so a lane switch is heard as a quick sweep through the bins, not a
// cut. The bins keep the frames the delays and the filters reach back to, so the ears hear a
// voice in the piece it is mixed in, with no latency beyond the set's own delays.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/HrtfSet.h"

namespace engine {

// What the renderer keeps of one voice between pieces (it lives in the mixer's voice table).
struct BinauralVoice {
    float gain = 0;      // linear, reached at the end of the last piece
    float azimuth = 0;   // radians, positive to the left
    float far = 0;       // 0 near (bright) to 1 far (darkened)
    // The bins it went into at the end of the last piece, and its share of each at a gain of 1:
    // a voice standing still, as most do most of the time, goes into them again as they are.
    int count = -1;      // -1 until it was placed at a gain above 0
    uint8_t bins[4] = {};
    float shares[4] = {};
};

class BinauralRenderer {
public:
    static constexpr float kTurnRadiansPerSecond = 12.0f;   // about 700 degrees a second
    // A stereo clip played as a point source: both sides together, at the loudness of one.
    static constexpr float kDownmix = 0.70710678f;

    BinauralRenderer();
    BinauralRenderer(const BinauralRenderer&) = delete;
    BinauralRenderer& operator=(const BinauralRenderer&) = delete;

    // Null switches the renderer off. Any change starts from silence.
    void SetFilters(const HrtfSet* set);
    // Another set while the renderer is on: what the ears hear fades from the old set's filters to
    // the new one's over kSetFadeFrames, with no gap. The old set must outlive the fade (the audio
    // system keeps every set it loaded). A change during a fade fades from what was heard at that
    // moment, the sets still fading out included, so changes in quick succession cut nothing off.
    void ChangeFilters(const HrtfSet* set);
    static constexpr int kSetFadeFrames = 768;   // 16 ms
    bool On() const { return set_ != nullptr; }
    // The far bins' low-pass (two one-pole stages).
    void SetFarCutoff(float hz);
    // One voice's share of the next n frames (n <= kMaxBlockFrames): BeginVoice works out where
    // it goes from what it reached (from) to what it is asked for; AddMono or AddStereo mixes a
    // piece of its signal starting `at` frames into the n; EndVoice keeps what was reached.
    void BeginVoice(const BinauralVoice& from, const BinauralVoice& to, int n);
    // `lasting`: the samples stay where they are until Finish (a clip's, not a stream's scratch),
    // so voices that share rows can go in together.
    void AddMono(const float* src, int at, int count, bool lasting = false);
    void AddStereo(const float* left, const float* right, int at, int count);
    void EndVoice(BinauralVoice& voice) const { voice = reached_; }

    // After the voices of the piece: adds the ears' signals for the same n frames to left and
    // right, at a gain gliding from g0 to g1, and moves on. Returns whether it added anything.
    bool Finish(int n, float* left, float* right, float g0 = 1, float g1 = 1);

    static constexpr int kBinDegrees = 5;
    static constexpr int kFarDegrees = 15;

private:
    static constexpr int kDirections = HrtfSet::kDirections;
    static constexpr int kNearBins = 360 / kBinDegrees;
    static constexpr int kFarBins = 360 / kFarDegrees;
    static constexpr int kAllBins = kNearBins + kFarBins;
    static_assert(kBinDegrees * HrtfSet::kRingDirections % 360 == 0 && kFarDegrees * HrtfSet::kRingDirections % 360 == 0,
                  "each bin must fall on one of the set's ring of delays");
    // The frames the filters reach back to before a piece: the directions' rows hold them.
    static constexpr int kHistory = 32;
    static_assert(kHistory >= HrtfSet::kFilterTaps - 1 && kHistory % 8 == 0, "the history must hold the filters' reach");
    // A bin: the frames the latest ear and the filters reach back to, then the piece.
    static constexpr int kReach = HrtfSet::kMaxDelay + kHistory;
    static constexpr int kRowPad = 16;   // spreads the rows over the cache's sets
    static constexpr int kBinFrames = kReach + kMaxBlockFrames + kRowPad;
    static constexpr int kEarFrames = kHistory + kMaxBlockFrames + kRowPad;
    // The filters compute whole runs of this many frames (the out buffers have room for it).
    static constexpr int kRun = 64;
    // A voice moving across bins while its distance changes touches at most 2 near and 2 far
    // bins at each end of the piece.
    static constexpr int kMaxShares = 8;

    // One bin the voice's piece goes into, its gain gliding from `from` by `step` a frame.
    struct Share {
        int bin;   // near bins first, then far
        float from, step;
    };
    // A voice's piece waiting to go into a bin, with the other voices of that bin.
    struct Pending {
        const float* src;
        int at, count;
        float g0, dg;
        int next;   // the bin's next waiting piece, or -1
    };
    static constexpr int kMaxPending = 1024;
    // Where a bin is heard: the virtual directions either side and the share of each.
    struct Spread {
        int ring;   // its place on the set's ring of delays
        int dir[2];
        float weight[2];
    };

    // A set's filters heard at a share of the sound that fades (see ChangeFilters).
    struct Slot {
        const HrtfSet* set = nullptr;
        float base = 0;   // its share, times (1 - the rising one's), while another rises
    };
    static constexpr int kSlots = 4;

    void Reset();
    float* Bin(int b) { return b < kNearBins ? near_[b] : far_[b - kNearBins]; }
    void AddShares(const float* src, int at, int count, bool lasting);
    void AddPending();
    void LowPassFar(int n);
    void Hear(const HrtfSet& set, int n, float (*out)[kMaxBlockFrames + kRun]);
    void Advance(int n);

    const HrtfSet* set_ = nullptr;
    float farCoeff_ = 1;
    int64_t frame_ = 0;   // frames finished since the renderer was set up
    std::array<Share, kMaxShares> shares_{};
    int shareCount_ = 0;
    BinauralVoice reached_;
    std::array<Pending, kMaxPending> pending_;
    int pendingCount_ = 0;
    std::array<int, kAllBins> pendingHead_;

    // The bins, and until which frame each still has to be read (a bin left behind is silent
    // through and through); the far bins' low-pass state.
    alignas(32) float near_[kNearBins][kBinFrames];
    alignas(32) float far_[kFarBins][kBinFrames];
    std::array<int64_t, kAllBins> until_{};
    float farState_[kFarBins][2];
    alignas(32) float silentRow_[kMaxBlockFrames] = {};   // makes up a short group of far bins
    std::array<Spread, kAllBins> spread_{};
    int live_[kAllBins];
    int liveCount_ = 0;

    // The directions' rows for both ears, filled from the bins for each set heard; where each
    // row reads the bins either side of its direction, and at what share.
    alignas(32) float ears_[kDirections][2][kEarFrames];
    const float* readFrom_[kDirections][2][kAllBins];
    float readWeight_[kDirections][kAllBins];

    std::array<Slot, kSlots> slots_{};
    int rising_ = -1;        // the slot fading in, or -1 when one set is heard alone
    int riseDone_ = 0;       // frames of its fade heard
    alignas(32) float out_[2][kMaxBlockFrames + kRun];
    alignas(32) float slotOut_[2][kMaxBlockFrames + kRun];
    alignas(32) float downmix_[kMaxBlockFrames];
};

} // namespace engine
