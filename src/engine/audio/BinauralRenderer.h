#pragma once
// The headphone half of the mixer: renders positional voices for two ears through a set of
// head-related transfer functions (HrtfSet). Runs on the audio thread inside Mixer::Render and,
// like the rest of the mixer, never allocates, locks or touches a file once built.
//
// How it stays cheap with many voices: a voice is only panned, never filtered on its own. Its
// mono signal goes into direction bins (every kNearDegrees round the head), shared by every voice,
// split between the two bins either side of it so it moves smoothly between them. A clip's
// samples go in once every voice of the piece is known, bin by bin, so each bin's row is loaded
// and stored once for all its voices (a stream's, read into scratch, go in at once). Once per block
// the bins in use are encoded, each delayed by the time its direction takes to reach each ear,
// into a small horizontal sound field per ear (HrtfSet's circular harmonics), and the fields go
// through the ears' filters by fast convolution: a handful of transforms per block, however many
// voices sound. Distance darkens a voice by sharing it between a near and a
// far set of bins; the far field is low-passed once, so a voice grows brighter as it comes
// closer without a filter of its own. The far bins are fewer (every kFarDegrees): the low-pass
// takes out the highs in which two neighbouring bins' delays would comb, and each bin left out is
// one less to encode.
//
// Nothing jumps: gains and the near/far share glide over each piece, and the direction turns at
// most kTurnRadiansPerSecond, so a lane switch is heard as a quick sweep, not a cut. The
// convolution needs whole blocks, so the ears hear the field one block (kBlock frames, 8 ms)
// late; the mixer cuts its pieces at the block's edges (FramesToBoundary).
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/Fft.h"
#include "engine/audio/HrtfSet.h"

namespace engine {

// What the renderer keeps of one voice between pieces (it lives in the mixer's voice table).
struct BinauralVoice {
    float gain = 0;      // linear, reached at the end of the last piece
    float azimuth = 0;   // radians, positive to the left
    float far = 0;       // 0 near (bright) to 1 far (darkened)
};

class BinauralRenderer {
public:
    static constexpr int kBlock = HrtfSet::kBlockFrames;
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
    // system keeps every set it loaded). A change during a fade drops the set fading out.
    void ChangeFilters(const HrtfSet* set);
    static constexpr int kSetFadeFrames = 2 * HrtfSet::kBlockFrames;   // 16 ms
    bool On() const { return set_ != nullptr; }
    // The far field's low-pass (two one-pole stages).
    void SetFarCutoff(float hz);
    int FramesToBoundary() const { return kBlock - fill_; }

    // One voice's share of the next n frames (n <= FramesToBoundary()): BeginVoice works out where
    // it goes from what it reached (from) to what it is asked for; AddMono or AddStereo mixes a
    // piece of its signal starting `at` frames into the n; EndVoice keeps what was reached.
    void BeginVoice(const BinauralVoice& from, const BinauralVoice& to, int n);
    // `lasting`: the samples stay where they are until Finish (a clip's, not a stream's scratch),
    // so they can go into the bins later, bin by bin, with the other voices of the piece.
    void AddMono(const float* src, int at, int count, bool lasting = false);
    void AddStereo(const float* left, const float* right, int at, int count);
    void EndVoice(BinauralVoice& voice) const { voice = reached_; }

    // After the voices of the piece: adds the ears' signals for the same n frames to left and
    // right, at a gain gliding from g0 to g1, and moves on. Returns whether it added anything.
    bool Finish(int n, float* left, float* right, float g0 = 1, float g1 = 1);

    // The rings of bins, as steps over the set's ring of directions. The near ring is fine enough
    // that a voice midway between two bins, whose delays to an ear differ by two frames or so,
    // hears them blend: the comb they make has its first notch above 10 kHz.
    static constexpr int kNearStep = 2;
    static constexpr int kFarStep = 3;
    static constexpr int kNearDegrees = 360 / HrtfSet::kRingDirections * kNearStep;
    static constexpr int kFarDegrees = 360 / HrtfSet::kRingDirections * kFarStep;

private:
    static constexpr int kNearBins = HrtfSet::kRingDirections / kNearStep;
    static constexpr int kFarBins = HrtfSet::kRingDirections / kFarStep;
    static_assert(HrtfSet::kRingDirections % kNearStep == 0 && HrtfSet::kRingDirections % kFarStep == 0,
                  "each ring's bins must fall on the set's directions");
    static constexpr int kChannels = HrtfSet::kFieldChannels;
    // The far set is dark and quiet: the first order of the field (3 channels) carries it.
    static constexpr int kFarChannels = 3;
    // One row the voice's piece goes into, its gain gliding from `from` by `step` a frame.
    struct Share {
        float* row;
        uint8_t* live;
        int index;   // the row's place among all bins, near then far
        float from, step;
    };
    // A voice's piece waiting to go into a bin's row. Added one voice after another, the rows of
    // 64 voices' bins would not stay in the cache between voices; added once every voice of the
    // piece is in, bin by bin, each row is loaded and stored once for all its voices.
    struct Pending {
        const float* src;
        float* row;   // where `src` starts in it
        float g0, dg;
        int count;
        int index;
    };
    static constexpr int kAllBins = kNearBins + kFarBins;
    static constexpr int kMaxPending = 1024;   // more waiting than that go in at once
    // A voice moving across bins while its distance changes touches at most 2 near and 1 far bin
    // at each end of the piece.
    static constexpr int kMaxShares = 6;

    void Reset();
    void ProcessBlock();
    void AddShares(const float* src, int at, int count, bool lasting);
    void AddPending();

    const HrtfSet* set_ = nullptr;
    Fft fft_;
    int fill_ = 0;                       // frames of the current block mixed so far
    float farCoeff_ = 1;
    // The piece's voice: its shares of up to six bins, and what it reaches at the end.
    std::array<Share, kMaxShares> shares_{};
    int shareCount_ = 0;
    BinauralVoice reached_;
    std::array<Pending, kMaxPending> pending_;
    std::array<Pending, kMaxPending> sorted_;
    int pendingCount_ = 0;

    // A bin holds the block being mixed after the end of the last one, so an ear that hears the
    // direction late reads back into it.
    static constexpr int kLead = HrtfSet::kMaxDelay;
    // Rows a power of two long would all fall in the same few sets of the processor's cache, and
    // the encoder reads every bin at the same offset at once: a cache line of padding per row
    // spreads them over the cache.
    static constexpr int kRowPad = 16;
    static constexpr int kBinFrames = kLead + kBlock + kRowPad;
    static constexpr int kFieldRow = HrtfSet::kFftSize + kRowPad;
    // What one set of filters makes of the bins: per ear and channel, the last kHistory frames of
    // the block before, then this block, so the transform reads each straight from here; the far
    // field's low-pass state; and the ears' block.
    struct Ears {
        const HrtfSet* set = nullptr;
        alignas(16) float field[2][kChannels][kFieldRow];
        float farState[2][kFarChannels][2];
        bool historySounding;
        alignas(16) float out[2][kBlock];
        bool outSounding;
    };
    void Clear(Ears& ears);
    // The block through one set's filters, from the live bins listed.
    void Hear(Ears& ears, int nearCount, int farCount);
    // The bins still sounding, into list; how many.
    template <size_t Bins>
    static int LiveBins(const std::array<uint8_t, Bins>& live, int* list);
    // Encodes the listed bins into the fields, whose rows for the two ears start at left and
    // right, `stride` floats apart; bin b of the ring lies on the set's direction b * step.
    template <int C>
    void EncodeBins(const HrtfSet& set, float (*bins)[kBinFrames], const int* list, int count,
                    const float (*harmonics)[kChannels][4], int step, float* left, float* right, int stride);
    // Moves the listed bins on by a block.
    template <size_t Bins>
    static void AdvanceBins(float (*bins)[kBinFrames], std::array<uint8_t, Bins>& live, const int* list, int count);

    alignas(16) float nearBins_[kNearBins][kBinFrames];
    alignas(16) float farBins_[kFarBins][kBinFrames];
    // Blocks a bin still has to be encoded for: 2 when mixed into, so its delayed end is heard.
    std::array<uint8_t, kNearBins> nearLive_{};
    std::array<uint8_t, kFarBins> farLive_{};
    // Each bin's harmonics, every value four times over for the encoder's vectors.
    alignas(16) float nearHarmonics_[kNearBins][kChannels][4];
    alignas(16) float farHarmonics_[kFarBins][kChannels][4];
    int nearList_[kNearBins];
    int farList_[kFarBins];
    const float* encodeSrc_[kNearBins];
    const float* encodeCoef_[kNearBins];
    // The current set's ears and, while a change of set fades, the old one's.
    std::array<Ears, 2> ears_;
    int current_ = 0;
    int setFadeDone_ = -1;   // frames of the set fade heard; -1 when none
    alignas(16) float farField_[2][kChannels][kBlock + kRowPad];
    alignas(16) float re_[HrtfSet::kFftSize], im_[HrtfSet::kFftSize];
    alignas(16) float accRe_[2][HrtfSet::kBins], accIm_[2][HrtfSet::kBins];
    // The block heard: the current ears' own, or the two sets' mixed while one fades to the other.
    alignas(16) float out_[2][kBlock];
    const float (*heard_)[kBlock] = out_;
    bool outSounding_ = false;
    alignas(16) float downmix_[kBlock];
};

} // namespace engine
