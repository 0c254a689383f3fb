#include "engine/audio/BinauralRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/EarFilter.h"
#include "engine/audio/MixKernels.h"
#include "engine/audio/RowKernels.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPiF = 3.14159265359f;
constexpr float kDegreesPerRadian = 57.2957795131f;
constexpr float kQuiet = 1e-9f;   // a far filter whose state is below this has died away

float Wrap(float a) {   // into (-pi, pi]; the mixer's angles are within a turn or two of it
    if (a > 3 * kPiF || a <= -3 * kPiF) a = std::fmod(a, kTwoPi);
    if (a > kPiF) a -= kTwoPi;
    if (a <= -kPiF) a += kTwoPi;
    return a;
}

} // namespace

BinauralRenderer::BinauralRenderer() {
    static_assert(kRun == EarFilter::kRun, "the out buffers have room for the filters' runs");
    static_assert(kMaxBlockFrames % kRun == 0, "a whole piece is whole runs");
    static_assert(kEarFrames >= kHistory + kMaxBlockFrames, "the filters read the rows' whole runs");
    // Each bin between the virtual directions either side of it.
    const auto& degrees = HrtfSet::kDirectionDegrees;
    for (int b = 0; b < kAllBins; ++b) {
        const int at = b < kNearBins ? b * kBinDegrees : (b - kNearBins) * kFarDegrees;
        int d = kDirections - 1;
        while (degrees[static_cast<size_t>(d)] > at) --d;
        const int start = degrees[static_cast<size_t>(d)];
        const int end = d + 1 < kDirections ? degrees[static_cast<size_t>(d) + 1] : 360;
        const float frac = static_cast<float>(at - start) / static_cast<float>(end - start);
        Spread& s = spread_[static_cast<size_t>(b)];
        s.ring = at * HrtfSet::kRingDirections / 360;
        s.dir[0] = d;
        s.dir[1] = d + 1 < kDirections ? d + 1 : 0;
        s.weight[0] = 1.0f - frac;
        s.weight[1] = frac;
    }
    pendingHead_.fill(-1);
    Reset();
}

void BinauralRenderer::Reset() {
    std::memset(near_, 0, sizeof near_);
    std::memset(far_, 0, sizeof far_);
    std::memset(farState_, 0, sizeof farState_);
    std::memset(ears_, 0, sizeof ears_);
    until_.fill(0);
    frame_ = 0;
    slots_ = {};
    slots_[0] = Slot{set_, 1.0f};
    rising_ = -1;
    riseDone_ = 0;
    shareCount_ = 0;
    pendingCount_ = 0;
    pendingHead_.fill(-1);
}

void BinauralRenderer::SetFilters(const HrtfSet* set) {
    if (set == set_) return;
    set_ = set;
    Reset();
}

void BinauralRenderer::ChangeFilters(const HrtfSet* set) {
    if (!set_ || !set) {
        SetFilters(set);
        return;
    }
    if (set == set_) return;
    if (rising_ >= 0) {
        // What is heard now becomes the sound the new set fades in over: each set keeps the share
        // it has at this moment.
        const float w = static_cast<float>(riseDone_) / kSetFadeFrames;
        for (int s = 0; s < kSlots; ++s) {
            Slot& slot = slots_[static_cast<size_t>(s)];
            slot.base = s == rising_ ? w : slot.base * (1.0f - w);
        }
    }
    int free = -1;
    for (int s = 0; s < kSlots && free < 0; ++s) {
        if (!slots_[static_cast<size_t>(s)].set) free = s;
    }
    if (free < 0) {
        // More changes than slots within one fade: the quietest set hands its share to the
        // loudest, which sounds much the same (the same voices through another head).
        int quiet = 0, loud = 0;
        for (int s = 1; s < kSlots; ++s) {
            if (slots_[static_cast<size_t>(s)].base < slots_[static_cast<size_t>(quiet)].base) quiet = s;
            if (slots_[static_cast<size_t>(s)].base > slots_[static_cast<size_t>(loud)].base) loud = s;
        }
        slots_[static_cast<size_t>(loud)].base += slots_[static_cast<size_t>(quiet)].base;
        free = quiet;
    }
    slots_[static_cast<size_t>(free)] = Slot{set, 0.0f};
    rising_ = free;
    riseDone_ = 0;
    set_ = set;
}

void BinauralRenderer::SetFarCutoff(float hz) {
    const float c = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(kMixRate));
    farCoeff_ = 1.0f - std::exp(-kTwoPi * c / static_cast<float>(kMixRate));
}

void BinauralRenderer::BeginVoice(const BinauralVoice& from, const BinauralVoice& to, int n) {
    const float turn = Wrap(to.azimuth - from.azimuth);
    const float most = kTurnRadiansPerSecond * static_cast<float>(n) / static_cast<float>(kMixRate);
    reached_ = to;
    reached_.azimuth = Wrap(from.azimuth + std::clamp(turn, -most, most));

    // The gains at both ends of the piece; `step` holds the end's until the steps are worked out.
    shareCount_ = 0;
    const int64_t until = frame_ + n + kReach;
    auto add = [&](int bin, float atFrom, float atTo) {
        if (atFrom == 0.0f && atTo == 0.0f) return;
        until_[static_cast<size_t>(bin)] = std::max(until_[static_cast<size_t>(bin)], until);
        for (int i = 0; i < shareCount_; ++i) {
            Share& s = shares_[static_cast<size_t>(i)];
            if (s.bin != bin) continue;
            s.from += atFrom;
            s.step += atTo;
            return;
        }
        shares_[static_cast<size_t>(shareCount_++)] = Share{bin, atFrom, atTo};
    };
    auto split = [&](const BinauralVoice& v, bool end) {
        float degrees = v.azimuth * kDegreesPerRadian;
        if (degrees < 0) degrees += 360.0f;
        degrees = std::clamp(degrees, 0.0f, 359.999f);
        const float gains[2] = {v.gain * (1.0f - v.far), v.gain * v.far};
        const int widths[2] = {kBinDegrees, kFarDegrees};
        const int counts[2] = {kNearBins, kFarBins};
        for (int ring = 0; ring < 2; ++ring) {
            if (gains[ring] == 0.0f) continue;
            const float r = degrees / static_cast<float>(widths[ring]);
            const int b0 = std::min(static_cast<int>(r), counts[ring] - 1);
            const int b1 = b0 + 1 < counts[ring] ? b0 + 1 : 0;
            const float frac = r - static_cast<float>(b0);
            const int first = ring == 0 ? 0 : kNearBins;
            const float w0 = gains[ring] * (1.0f - frac), w1 = gains[ring] * frac;
            add(first + b0, end ? 0 : w0, end ? w0 : 0);
            add(first + b1, end ? 0 : w1, end ? w1 : 0);
        }
    };
    const bool still = to.gain == from.gain && to.azimuth == from.azimuth && to.far == from.far;
    if (still && (from.count >= 0 || from.gain == 0.0f)) {
        reached_ = from;
        if (from.gain == 0.0f) return;   // silent: nothing to add
        for (int i = 0; i < from.count; ++i) {
            until_[from.bins[i]] = std::max(until_[from.bins[i]], until);
            shares_[static_cast<size_t>(i)] = Share{from.bins[i], from.gain * from.shares[i], 0.0f};
        }
        shareCount_ = from.count;
        return;
    }
    split(from, false);
    // The bins it ends in, at a gain of 1 (the mixer may silence a voice's gain on its own).
    reached_.count = reached_.gain != 0.0f ? 0 : -1;
    const float unit = reached_.gain != 0.0f ? 1.0f / reached_.gain : 0.0f;
    if (still) {
        for (int i = 0; i < shareCount_; ++i) shares_[static_cast<size_t>(i)].step = 0;
    } else {
        split(reached_, true);
    }
    const float inv = 1.0f / static_cast<float>(n);
    for (int i = 0; i < shareCount_; ++i) {
        Share& s = shares_[static_cast<size_t>(i)];
        const float end = still ? s.from : s.step;
        if (end != 0.0f && reached_.count >= 0 && reached_.count < 4) {
            reached_.bins[reached_.count] = static_cast<uint8_t>(s.bin);
            reached_.shares[reached_.count++] = end * unit;
        }
        if (!still) s.step = (s.step - s.from) * inv;
    }
}

void BinauralRenderer::AddShares(const float* src, int at, int count, bool lasting) {
    const float t = static_cast<float>(at);
    if (lasting && pendingCount_ + shareCount_ > kMaxPending) AddPending();
    for (int i = 0; i < shareCount_; ++i) {
        const Share& s = shares_[static_cast<size_t>(i)];
        const float g0 = s.from + s.step * t;
        if (lasting) {
            int& head = pendingHead_[static_cast<size_t>(s.bin)];
            pending_[static_cast<size_t>(pendingCount_)] = Pending{src, at, count, g0, s.step, head};
            head = pendingCount_++;
            continue;
        }
        RowKernels::Add(Bin(s.bin) + kReach + at, &src, &g0, &s.step, 1, count);
    }
}

void BinauralRenderer::AddPending() {
    if (pendingCount_ == 0) return;
    // Bin by bin, the pieces that start at the same frame and run as long (nearly all of them),
    // up to eight at a time, so the bin's row is loaded and stored once for them; a piece unlike
    // the one before it starts a run of its own.
    const float* src[RowKernels::kMaxSources];
    float g0[RowKernels::kMaxSources], dg[RowKernels::kMaxSources];
    for (int b = 0; b < kAllBins; ++b) {
        int i = pendingHead_[static_cast<size_t>(b)];
        pendingHead_[static_cast<size_t>(b)] = -1;
        float* row = Bin(b) + kReach;
        while (i >= 0) {
            const Pending& first = pending_[static_cast<size_t>(i)];
            const int at = first.at, count = first.count;
            int k = 0;
            while (i >= 0 && k < RowKernels::kMaxSources && pending_[static_cast<size_t>(i)].at == at &&
                   pending_[static_cast<size_t>(i)].count == count) {
                const Pending& p = pending_[static_cast<size_t>(i)];
                src[k] = p.src;
                g0[k] = p.g0;
                dg[k++] = p.dg;
                i = p.next;
            }
            RowKernels::Add(row + at, src, g0, dg, k, count);
        }
    }
    pendingCount_ = 0;
}

void BinauralRenderer::AddMono(const float* src, int at, int count, bool lasting) { AddShares(src, at, count, lasting); }

void BinauralRenderer::AddStereo(const float* left, const float* right, int at, int count) {
    for (int i = 0; i < count; ++i) downmix_[i] = kDownmix * (left[i] + right[i]);
    AddShares(downmix_, at, count, false);
}

void BinauralRenderer::LowPassFar(int n) {
    // Every far bin in use, eight at a time side by side; each bin's piece is replaced by what
    // comes out. A group short of eight is made up with silent rows.
    constexpr int kGroup = RowKernels::kLowPassRows;
    float* rows[kGroup];
    float state[kGroup][2];
    int bins[kGroup];
    int k = 0;
    auto run = [&] {
        for (int j = k; j < kGroup; ++j) {
            rows[j] = silentRow_;
            state[j][0] = state[j][1] = 0.0f;
        }
        RowKernels::LowPass(rows, state, farCoeff_, n);
        for (int j = 0; j < k; ++j) {
            for (int stage = 0; stage < 2; ++stage) {
                const float y = state[j][stage];
                farState_[bins[j]][stage] = std::fabs(y) > kQuiet ? y : 0.0f;
            }
        }
        k = 0;
    };
    const int64_t until = frame_ + n + kReach;
    for (int f = 0; f < kFarBins; ++f) {
        const size_t bin = static_cast<size_t>(kNearBins + f);
        const bool ringing = farState_[f][0] != 0.0f || farState_[f][1] != 0.0f;
        if (until_[bin] <= frame_ && !ringing) continue;
        until_[bin] = std::max(until_[bin], until);
        rows[k] = far_[f] + kReach;
        state[k][0] = farState_[f][0];
        state[k][1] = farState_[f][1];
        bins[k++] = f;
        if (k == kGroup) run();
    }
    if (k > 0) run();
}

void BinauralRenderer::Hear(const HrtfSet& set, int n, float (*out)[kMaxBlockFrames + kRun]) {
    // Each ear's rows of each direction: the bins either side of it, each as late as the set says
    // that ear hears its direction. The rows start kHistory frames before the piece, for the
    // filters' reach.
    const int length = kHistory + n;
    bool touched[kDirections] = {};
    auto& src = readFrom_;
    auto& weight = readWeight_;
    int count[kDirections] = {};
    for (int i = 0; i < liveCount_; ++i) {
        const int b = live_[i];
        const Spread& s = spread_[static_cast<size_t>(b)];
        const float* row = Bin(b) + kReach - kHistory;
        const int delay[2] = {set.Delay(s.ring, 0), set.Delay(s.ring, 1)};
        for (int side = 0; side < 2; ++side) {
            if (s.weight[side] == 0.0f) continue;
            const int d = s.dir[side];
            touched[d] = true;
            src[d][0][count[d]] = row - delay[0];
            src[d][1][count[d]] = row - delay[1];
            weight[d][count[d]++] = s.weight[side];
        }
    }
    const float still[RowKernels::kMaxSources] = {};
    for (int d = 0; d < kDirections; ++d) {
        if (!touched[d]) continue;
        for (int ear = 0; ear < 2; ++ear) {
            float* row = ears_[d][ear];
            std::memset(row, 0, sizeof(float) * static_cast<size_t>(length));
            for (int j = 0; j < count[d]; j += RowKernels::kMaxSources) {
                RowKernels::Add(row, src[d][ear] + j, weight[d] + j, still, std::min(RowKernels::kMaxSources, count[d] - j), length);
            }
            EarFilter::Add(row + kHistory, set.Filter(d, ear), out[ear], n);
        }
    }
}

void BinauralRenderer::Advance(int n) {
    // What the delays and the filters still have to read moves to the front; what was mixed
    // after it starts silent again (nothing is written past the piece, so the rest already is).
    for (int i = 0; i < liveCount_; ++i) {
        float* row = Bin(live_[i]);
        std::memmove(row, row + n, sizeof(float) * kReach);
        std::memset(row + kReach, 0, sizeof(float) * static_cast<size_t>(n));
    }
}

bool BinauralRenderer::Finish(int n, float* left, float* right, float g0, float g1) {
    using namespace mixkernels;
    AddPending();
    LowPassFar(n);
    liveCount_ = 0;
    for (int b = 0; b < kAllBins; ++b) {
        if (until_[static_cast<size_t>(b)] > frame_) live_[liveCount_++] = b;
    }
    const bool live = liveCount_ > 0;
    const bool added = live && (g0 != 0.0f || g1 != 0.0f);
    if (live) {
        const size_t run = sizeof(float) * static_cast<size_t>((n + kRun - 1) / kRun * kRun);
        std::memset(out_[0], 0, run);
        std::memset(out_[1], 0, run);
        if (rising_ < 0) {
            Hear(*slots_[0].set, n, out_);
        } else {
            // Each set's ears at its share, the rising one's gliding up, the others' down with it.
            const float w0 = static_cast<float>(riseDone_) / kSetFadeFrames;
            const float w1 = std::min(1.0f, static_cast<float>(riseDone_ + n) / kSetFadeFrames);
            for (int s = 0; s < kSlots; ++s) {
                const Slot& slot = slots_[static_cast<size_t>(s)];
                if (!slot.set) continue;
                const float a = s == rising_ ? w0 : slot.base * (1.0f - w0);
                const float b = s == rising_ ? w1 : slot.base * (1.0f - w1);
                if (a == 0.0f && b == 0.0f) continue;
                std::memset(slotOut_[0], 0, run);
                std::memset(slotOut_[1], 0, run);
                Hear(*slot.set, n, slotOut_);
                const float step = (b - a) / static_cast<float>(n);
                AddScaled(out_[0], slotOut_[0], n, a, step);
                AddScaled(out_[1], slotOut_[1], n, a, step);
            }
        }
        if (added && g0 == 1.0f && g1 == 1.0f) {
            Add(left, out_[0], n);
            Add(right, out_[1], n);
        } else if (added) {
            const float dg = (g1 - g0) / static_cast<float>(n);
            AddScaled(left, out_[0], n, g0, dg);
            AddScaled(right, out_[1], n, g0, dg);
        }
    }
    if (rising_ >= 0) {
        riseDone_ += n;
        if (riseDone_ >= kSetFadeFrames) {
            // The new set alone from here on.
            const Slot now = slots_[static_cast<size_t>(rising_)];
            slots_ = {};
            slots_[0] = Slot{now.set, 1.0f};
            rising_ = -1;
        }
    }
    Advance(n);
    frame_ += n;
    return added;
}

} // namespace engine
