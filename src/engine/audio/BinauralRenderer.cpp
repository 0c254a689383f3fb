#include "engine/audio/BinauralRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "engine/audio/MixKernels.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPiF = 3.14159265359f;
constexpr float kDirectionWidth = kTwoPi / HrtfSet::kRingDirections;
constexpr float kQuiet = 1e-9f;   // a far filter whose state is below this has died away

// field[c][i] = sum over j of src[j][i] * coef[j][c], for C channels: every bin of the list at
// once, eight frames at a time, the sums kept in registers so each field frame is written once.
template <int C>
void Encode(float* field, int stride, const float* const* src, const float* const* coef, int count) {
    using namespace mixkernels;
    for (int i = 0; i < HrtfSet::kBlockFrames; i += 8) {
        F4 lo[C] = {}, hi[C] = {};
        for (int j = 0; j < count; ++j) {
            const F4 x0 = Load4(src[j] + i), x1 = Load4(src[j] + i + 4);
            const float* k = coef[j];
#pragma GCC unroll 8
            for (int c = 0; c < C; ++c) {
                const F4 w = Load4(k + 4 * c);
                lo[c] += x0 * w;
                hi[c] += x1 * w;
            }
        }
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) {
            Store4(field + c * stride + i, lo[c]);
            Store4(field + c * stride + i + 4, hi[c]);
        }
    }
}

float Wrap(float a) {   // into (-pi, pi]; the mixer's angles are within a turn or two of it
    if (a > 3 * kPiF || a <= -3 * kPiF) a = std::fmod(a, kTwoPi);
    if (a > kPiF) a -= kTwoPi;
    if (a <= -kPiF) a += kTwoPi;
    return a;
}
} // namespace

BinauralRenderer::BinauralRenderer() : fft_(HrtfSet::kFftSize) {
    for (int b = 0; b < HrtfSet::kRingDirections; ++b) {
        float h[kChannels];
        HrtfSet::Harmonics(static_cast<float>(b) * kDirectionWidth, h);
        for (int c = 0; c < kChannels; ++c) {
            if (b % kNearStep == 0) std::fill(nearHarmonics_[b / kNearStep][c], nearHarmonics_[b / kNearStep][c] + 4, h[c]);
            if (b % kFarStep == 0) std::fill(farHarmonics_[b / kFarStep][c], farHarmonics_[b / kFarStep][c] + 4, h[c]);
        }
    }
    Reset();
}

void BinauralRenderer::Reset() {
    std::memset(nearBins_, 0, sizeof nearBins_);
    std::memset(farBins_, 0, sizeof farBins_);
    nearLive_.fill(0);
    farLive_.fill(0);
    for (Ears& e : ears_) Clear(e);
    ears_[static_cast<size_t>(current_)].set = set_;
    setFadeDone_ = -1;
    std::memset(farField_, 0, sizeof farField_);
    std::memset(out_, 0, sizeof out_);
    heard_ = out_;
    outSounding_ = false;
    fill_ = 0;
    shareCount_ = 0;
    pendingCount_ = 0;
}

void BinauralRenderer::Clear(Ears& e) {
    e.set = nullptr;
    std::memset(e.field, 0, sizeof e.field);
    std::memset(e.farState, 0, sizeof e.farState);
    std::memset(e.out, 0, sizeof e.out);
    e.historySounding = e.outSounding = false;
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
    const Ears& old = ears_[static_cast<size_t>(current_)];
    current_ = 1 - current_;
    Ears& next = ears_[static_cast<size_t>(current_)];
    // The new filters start from the old field's history, so their first block has what came
    // before it (the delays differ a little between sets; the fade starts from silence anyway).
    std::memcpy(next.field, old.field, sizeof next.field);
    std::memcpy(next.farState, old.farState, sizeof next.farState);
    next.historySounding = old.historySounding;
    next.outSounding = false;
    next.set = set;
    set_ = set;
    setFadeDone_ = 0;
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
    auto add = [this](float* row, uint8_t* live, int index, float atFrom, float atTo) {
        for (int i = 0; i < shareCount_; ++i) {
            Share& s = shares_[static_cast<size_t>(i)];
            if (s.row != row) continue;
            s.from += atFrom;
            s.step += atTo;
            return;
        }
        shares_[static_cast<size_t>(shareCount_++)] = Share{row, live, index, atFrom, atTo};
    };
    auto split = [&](const BinauralVoice& v, bool end) {
        const float turns = (v.azimuth < 0 ? v.azimuth + kTwoPi : v.azimuth) * (1.0f / kTwoPi);
        const float nearGain = v.gain * (1.0f - v.far), farGain = v.gain * v.far;
        // The near share between the two bins either side; the far share, low-passed and so
        // hardly changing from one bin to the next, in the nearest bin alone (a move from one to
        // the next glides over the piece like any other change).
        const float pos = turns * kNearBins;
        const int bin = std::min(static_cast<int>(pos), kNearBins - 1);
        const float frac = pos - static_cast<float>(bin);
        for (int side = 0; side < 2; ++side) {
            const float w = nearGain * (side == 0 ? 1.0f - frac : frac);
            if (w == 0.0f) continue;
            const int b = (bin + side) % kNearBins;
            add(nearBins_[b] + kLead + fill_, &nearLive_[static_cast<size_t>(b)], b, end ? 0 : w, end ? w : 0);
        }
        if (farGain != 0.0f) {
            const int b = static_cast<int>(turns * kFarBins + 0.5f) % kFarBins;
            add(farBins_[b] + kLead + fill_, &farLive_[static_cast<size_t>(b)], kNearBins + b, end ? 0 : farGain,
                end ? farGain : 0);
        }
    };
    split(from, false);
    if (reached_.gain == from.gain && reached_.azimuth == from.azimuth && reached_.far == from.far) {
        // Standing still, as most voices do: the same shares at both ends.
        for (int i = 0; i < shareCount_; ++i) shares_[static_cast<size_t>(i)].step = 0;
        return;
    }
    split(reached_, true);
    const float inv = 1.0f / static_cast<float>(n);
    for (int i = 0; i < shareCount_; ++i) {
        Share& s = shares_[static_cast<size_t>(i)];
        s.step = (s.step - s.from) * inv;
    }
}

namespace {
// dst[k][i] += src[i] * (g0[k] + dg[k] * i) for each of the K rows: the voice's samples are read
// once for all the bins they feed, four frames at a time.
template <int K>
void AddToRows(float* const* dst, const float* src, int n, const float* g0, const float* dg) {
    using namespace mixkernels;
    F4 g[K], step[K];
    for (int k = 0; k < K; ++k) {
        g[k] = GainRamp(g0[k], dg[k]);
        step[k] = GainRampStep(dg[k]);
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const F4 x = Load4(src + i);
#pragma GCC unroll 6
        for (int k = 0; k < K; ++k) {
            Store4(dst[k] + i, Load4(dst[k] + i) + x * g[k]);
            g[k] += step[k];
        }
    }
    for (; i < n; ++i) {
        for (int k = 0; k < K; ++k) dst[k][i] += src[i] * (g0[k] + dg[k] * static_cast<float>(i));
    }
}
} // namespace

void BinauralRenderer::AddShares(const float* src, int at, int count, bool lasting) {
    const float t = static_cast<float>(at);
    if (lasting && pendingCount_ + shareCount_ > kMaxPending) AddPending();
    float* rows[kMaxShares];
    float g0[kMaxShares], dg[kMaxShares];
    int k = 0;
    for (int i = 0; i < shareCount_; ++i) {
        const Share& s = shares_[static_cast<size_t>(i)];
        if (s.from == 0.0f && s.step == 0.0f) continue;
        *s.live = 2;
        if (lasting) {
            pending_[static_cast<size_t>(pendingCount_++)] = Pending{src, s.row + at, s.from + s.step * t, s.step, count, s.index};
            continue;
        }
        rows[k] = s.row + at;
        g0[k] = s.from + s.step * t;
        dg[k] = s.step;
        ++k;
    }
    switch (k) {
    case 0: break;
    case 1: AddToRows<1>(rows, src, count, g0, dg); break;
    case 2: AddToRows<2>(rows, src, count, g0, dg); break;
    case 3: AddToRows<3>(rows, src, count, g0, dg); break;
    case 4: AddToRows<4>(rows, src, count, g0, dg); break;
    case 5: AddToRows<5>(rows, src, count, g0, dg); break;
    default: AddToRows<kMaxShares>(rows, src, count, g0, dg); break;
    }
}

namespace {
// row[i] += sum over k of src[k][i] * (g0[k] + dg[k] * i): up to four voices into one bin, the
// row loaded and stored once.
template <int K>
void AddIntoRow(float* row, const float* const* src, const float* g0, const float* dg, int n) {
    using namespace mixkernels;
    F4 g[K], step[K];
    for (int k = 0; k < K; ++k) {
        g[k] = GainRamp(g0[k], dg[k]);
        step[k] = GainRampStep(dg[k]);
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        F4 acc = Load4(row + i);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            acc += Load4(src[k] + i) * g[k];
            g[k] += step[k];
        }
        Store4(row + i, acc);
    }
    for (; i < n; ++i) {
        for (int k = 0; k < K; ++k) row[i] += src[k][i] * (g0[k] + dg[k] * static_cast<float>(i));
    }
}
} // namespace

void BinauralRenderer::AddPending() {
    if (pendingCount_ == 0) return;
    // Bin by bin (a counting sort on the bin), then the pieces that start at the same place in the
    // row and run as long, four at a time.
    std::array<int, kAllBins + 1> start{};
    for (int i = 0; i < pendingCount_; ++i) ++start[static_cast<size_t>(pending_[static_cast<size_t>(i)].index) + 1];
    for (int b = 0; b < kAllBins; ++b) start[static_cast<size_t>(b) + 1] += start[static_cast<size_t>(b)];
    std::array<int, kAllBins> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (int i = 0; i < pendingCount_; ++i) {
        const Pending& p = pending_[static_cast<size_t>(i)];
        sorted_[static_cast<size_t>(next[static_cast<size_t>(p.index)]++)] = p;
    }
    const float* src[4];
    float g0[4], dg[4];
    for (int i = 0; i < pendingCount_;) {
        const Pending& first = sorted_[static_cast<size_t>(i)];
        int k = 0;
        while (k < 4 && i < pendingCount_ && sorted_[static_cast<size_t>(i)].row == first.row &&
               sorted_[static_cast<size_t>(i)].count == first.count) {
            const Pending& p = sorted_[static_cast<size_t>(i++)];
            src[k] = p.src;
            g0[k] = p.g0;
            dg[k++] = p.dg;
        }
        switch (k) {
        case 1: AddIntoRow<1>(first.row, src, g0, dg, first.count); break;
        case 2: AddIntoRow<2>(first.row, src, g0, dg, first.count); break;
        case 3: AddIntoRow<3>(first.row, src, g0, dg, first.count); break;
        default: AddIntoRow<4>(first.row, src, g0, dg, first.count); break;
        }
    }
    pendingCount_ = 0;
}

void BinauralRenderer::AddMono(const float* src, int at, int count, bool lasting) { AddShares(src, at, count, lasting); }

void BinauralRenderer::AddStereo(const float* left, const float* right, int at, int count) {
    for (int i = 0; i < count; ++i) downmix_[i] = kDownmix * (left[i] + right[i]);
    AddShares(downmix_, at, count, false);
}

bool BinauralRenderer::Finish(int n, float* left, float* right, float g0, float g1) {
    using namespace mixkernels;
    AddPending();
    const bool added = outSounding_ && (g0 != 0.0f || g1 != 0.0f);
    if (added && g0 == 1.0f && g1 == 1.0f) {
        Add(left, heard_[0] + fill_, n);
        Add(right, heard_[1] + fill_, n);
    } else if (added) {
        const float dg = (g1 - g0) / static_cast<float>(n);
        AddScaled(left, heard_[0] + fill_, n, g0, dg);
        AddScaled(right, heard_[1] + fill_, n, g0, dg);
    }
    fill_ += n;
    if (fill_ >= kBlock) {
        fill_ = 0;
        if (set_) ProcessBlock();
    }
    return added;
}

template <size_t Bins>
int BinauralRenderer::LiveBins(const std::array<uint8_t, Bins>& live, int* list) {
    int count = 0;
    for (int b = 0; b < static_cast<int>(Bins); ++b) {
        if (live[static_cast<size_t>(b)] != 0) list[count++] = b;
    }
    return count;
}

template <int C>
void BinauralRenderer::EncodeBins(const HrtfSet& set, float (*bins)[kBinFrames], const int* list, int count,
                                  const float (*harmonics)[kChannels][4], int step, float* left, float* right,
                                  int stride) {
    for (int ear = 0; ear < 2; ++ear) {
        for (int j = 0; j < count; ++j) {
            const int b = list[j];
            encodeSrc_[j] = bins[b] + kLead - set.Delay(b * step, ear);
            encodeCoef_[j] = harmonics[b][0];
        }
        Encode<C>(ear == 0 ? left : right, stride, encodeSrc_, encodeCoef_, count);
    }
}

template <size_t Bins>
void BinauralRenderer::AdvanceBins(float (*bins)[kBinFrames], std::array<uint8_t, Bins>& live, const int* list, int count) {
    using namespace mixkernels;
    static_assert(kLead <= kBlock && kLead % 4 == 0, "the lead is copied from the block's end in vectors");
    for (int j = 0; j < count; ++j) {
        const int b = list[j];
        // What the late ear still has to read moves to the front; the rest starts silent.
        float* row = bins[b];
        for (int i = 0; i < kLead; i += 4) Store4(row + i, Load4(row + kBlock + i));
        for (int i = kLead; i < kLead + kBlock; i += 4) Store4(row + i, F4{});
        --live[static_cast<size_t>(b)];
    }
}

void BinauralRenderer::ProcessBlock() {
    const int nearCount = LiveBins(nearLive_, nearList_);
    const int farCount = LiveBins(farLive_, farList_);
    Ears& now = ears_[static_cast<size_t>(current_)];
    Hear(now, nearCount, farCount);
    if (setFadeDone_ < 0) {
        heard_ = now.out;
        outSounding_ = now.outSounding;
    } else {
        Ears& old = ears_[static_cast<size_t>(1 - current_)];
        Hear(old, nearCount, farCount);
        // Frame by frame from the old set's block to the new one's; a block either has not
        // sounded counts as silence.
        const float step = 1.0f / kSetFadeFrames;
        for (int ear = 0; ear < 2; ++ear) {
            for (int i = 0; i < kBlock; ++i) {
                const float w = std::min(1.0f, static_cast<float>(setFadeDone_ + i) * step);
                const float a = now.outSounding ? now.out[ear][i] : 0.0f;
                const float b = old.outSounding ? old.out[ear][i] : 0.0f;
                out_[ear][i] = b + w * (a - b);
            }
        }
        heard_ = out_;
        outSounding_ = now.outSounding || old.outSounding;
        setFadeDone_ += kBlock;
        if (setFadeDone_ >= kSetFadeFrames) {
            setFadeDone_ = -1;
            Clear(old);
        }
    }
    AdvanceBins(nearBins_, nearLive_, nearList_, nearCount);
    AdvanceBins(farBins_, farLive_, farList_, farCount);
}

void BinauralRenderer::Hear(Ears& e, int nearCount, int farCount) {
    using namespace mixkernels;
    constexpr int B = kBlock, N = HrtfSet::kFftSize, K = HrtfSet::kBins;
    constexpr int H = HrtfSet::kHistory;
    const HrtfSet& set = *e.set;
    const bool anyNear = nearCount > 0;
    if (anyNear) {
        EncodeBins<kChannels>(set, nearBins_, nearList_, nearCount, nearHarmonics_, kNearStep, e.field[0][0] + H,
                              e.field[1][0] + H, kFieldRow);
    } else {
        for (auto& ear : e.field) {
            for (auto& row : ear) std::memset(row + H, 0, sizeof(float) * B);
        }
    }
    bool ringing = false;
    for (const auto& ear : e.farState) {
        for (const auto& s : ear) ringing = ringing || s[0] != 0.0f || s[1] != 0.0f;
    }
    bool anyFar = farCount > 0;
    if (anyFar) {
        EncodeBins<kFarChannels>(set, farBins_, farList_, farCount, farHarmonics_, kFarStep, farField_[0][0],
                                 farField_[1][0], B + kRowPad);
    }
    if (anyFar || ringing) {
        if (!anyFar) std::memset(farField_, 0, sizeof farField_);
        // Every channel of both ears in one pass, so the filters' chains run side by side.
        constexpr int kStreams = 2 * kFarChannels;
        const float a = farCoeff_;
        float y1[kStreams], y2[kStreams];
        float* x[kStreams];
        for (int k = 0; k < kStreams; ++k) {
            y1[k] = e.farState[k / kFarChannels][k % kFarChannels][0];
            y2[k] = e.farState[k / kFarChannels][k % kFarChannels][1];
            x[k] = farField_[k / kFarChannels][k % kFarChannels];
        }
        // Written as y = b y + a x, the filters' chains wait on one product and one sum a frame;
        // unrolled over the streams, the states stay in registers.
        const float b = 1.0f - a;
        for (int i = 0; i < B; ++i) {
#pragma GCC unroll 6
            for (int k = 0; k < kStreams; ++k) {
                y1[k] = b * y1[k] + a * x[k][i];
                y2[k] = b * y2[k] + a * y1[k];
                x[k][i] = y2[k];
            }
        }
        for (int k = 0; k < kStreams; ++k) {
            e.farState[k / kFarChannels][k % kFarChannels][0] = std::fabs(y1[k]) > kQuiet ? y1[k] : 0.0f;
            e.farState[k / kFarChannels][k % kFarChannels][1] = std::fabs(y2[k]) > kQuiet ? y2[k] : 0.0f;
            Add(e.field[k / kFarChannels][k % kFarChannels] + H, x[k], B);
        }
        anyFar = true;
    }
    const bool sounding = anyNear || anyFar;
    if (!sounding && !e.historySounding) {
        e.outSounding = false;
        return;
    }

    // Overlap-save: each channel's last two blocks, the left ear's field as the real part and the
    // right ear's as the imaginary part of one transform, through the ears' filters, summed.
    std::memset(accRe_, 0, sizeof accRe_);
    std::memset(accIm_, 0, sizeof accIm_);
    for (int c = 0; c < kChannels; ++c) {
        fft_.Forward(e.field[0][c], e.field[1][c], re_, im_);
        const float* lr = set.SpectrumRe(c, 0);
        const float* li = set.SpectrumIm(c, 0);
        const float* rr = set.SpectrumRe(c, 1);
        const float* ri = set.SpectrumIm(c, 1);
        auto one = [&](int k) {
            const int m = (N - k) & (N - 1);
            const float zr = re_[k], zi = im_[k], nr = re_[m], ni = -im_[m];
            // The two real fields' spectra: A = (Z[k] + conj Z[N-k]) / 2, B = (Z[k] - conj Z[N-k]) / 2i.
            const float ar = 0.5f * (zr + nr), ai = 0.5f * (zi + ni);
            const float br = 0.5f * (zi - ni), bi = -0.5f * (zr - nr);
            accRe_[0][k] += ar * lr[k] - ai * li[k];
            accIm_[0][k] += ar * li[k] + ai * lr[k];
            accRe_[1][k] += br * rr[k] - bi * ri[k];
            accIm_[1][k] += br * ri[k] + bi * rr[k];
        };
        one(0);
        // The same four bins at a time; the mirrored bins N-k are read backwards.
        const F4 half = F4{} + 0.5f;
        int k = 1;
        for (; k + 4 <= K; k += 4) {
            const F4 zr = Load4(re_ + k), zi = Load4(im_ + k);
            const F4 mr = Load4(re_ + N - k - 3), mi = Load4(im_ + N - k - 3);
            const F4 nr = __builtin_shufflevector(mr, mr, 3, 2, 1, 0);
            const F4 ni = -__builtin_shufflevector(mi, mi, 3, 2, 1, 0);
            const F4 ar = half * (zr + nr), ai = half * (zi + ni);
            const F4 br = half * (zi - ni), bi = -half * (zr - nr);
            const F4 flr = Load4(lr + k), fli = Load4(li + k), frr = Load4(rr + k), fri = Load4(ri + k);
            Store4(accRe_[0] + k, Load4(accRe_[0] + k) + ar * flr - ai * fli);
            Store4(accIm_[0] + k, Load4(accIm_[0] + k) + ar * fli + ai * flr);
            Store4(accRe_[1] + k, Load4(accRe_[1] + k) + br * frr - bi * fri);
            Store4(accIm_[1] + k, Load4(accIm_[1] + k) + br * fri + bi * frr);
        }
        for (; k < K; ++k) one(k);
    }
    for (int ear = 0; ear < 2; ++ear) {
        for (int c = 0; c < kChannels; ++c) {
            std::memcpy(e.field[ear][c], e.field[ear][c] + B, sizeof(float) * H);
        }
    }
    e.historySounding = sounding;

    // Both ears in one inverse transform: Z = L + i R, each mirrored to the full spectrum.
    for (int k = 0; k < K; ++k) {
        re_[k] = accRe_[0][k] - accIm_[1][k];
        im_[k] = accIm_[0][k] + accRe_[1][k];
    }
    for (int k = K; k < N; ++k) {
        const int m = N - k;
        re_[k] = accRe_[0][m] + accIm_[1][m];
        im_[k] = accRe_[1][m] - accIm_[0][m];
    }
    fft_.Inverse(re_, im_);
    std::memcpy(e.out[0], re_ + HrtfSet::kHistory, sizeof(float) * B);
    std::memcpy(e.out[1], im_ + HrtfSet::kHistory, sizeof(float) * B);
    e.outSounding = true;
}

} // namespace engine
