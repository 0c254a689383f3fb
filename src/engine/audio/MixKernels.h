#pragma once
// The inner loops of the mixer, written with the compiler's vector types so that they run four
// frames per instruction at the build's usual optimisation level, or eight on x86 processors with
// AVX2 (chosen at run time; see KernelWidth). Only the audio layer includes this. The shuffles
// are __builtin_shufflevector, which both GCC and Clang know (the web build is Clang's).
//
// A voice's samples are floats or 16-bit integers (s standing for s / 32768). The kernels that
// read them are written once for both: a 16-bit sample is widened to float as it is loaded, and
// its scale is folded into the gain. Both are exact (a power of two only moves the exponent), so a
// 16-bit voice mixes to the same bits as the floats it stands for, for any gain above 2^-95.
//
// The eight-wide paths do each frame's sums in the same order and with the same roundings as the
// four-wide ones (no fused multiply-adds; a gliding gain reaches each frame by the same steps of
// four frames), so the two give the same output to the bit, and a recording made on one
// processor is the one made on another.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/audio/KernelWidth.h"
#include "engine/audio/WideVectors.h"

namespace engine::mixkernels {

typedef float F4 __attribute__((vector_size(16)));

inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline F4 Load4(const int16_t* p) {
    // Eight bytes in, each sample put in the top half of its 32-bit lane over a zero bottom half:
    // the lane is then the sample times 65536, which converts to float exactly. One interleave
    // instead of the interleave and shift a widening takes on plain SSE2; the 65536 is taken out
    // with the sample's scale, in the gain.
    static_assert(std::endian::native == std::endian::little, "the top half of a lane is its second 16 bits");
    typedef int16_t S8 __attribute__((vector_size(16)));
    typedef int32_t I4 __attribute__((vector_size(16)));
    typedef int64_t Q2 __attribute__((vector_size(16)));
    int64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    const S8 high = __builtin_shufflevector(reinterpret_cast<S8>(Q2{bits, 0}), S8{}, 8, 0, 9, 1, 10, 2, 11, 3);
    return __builtin_convertvector(reinterpret_cast<I4>(high), F4);
}

// What one unit of a sample type, as Load4 gives it, is worth: a 16-bit sample s stands for
// s / 32768 and comes in as s * 65536.
template <class S>
inline constexpr float kSampleScale = 1.0f;
template <>
inline constexpr float kSampleScale<int16_t> = 1.0f / 2147483648.0f;
// One sample, as Load4 gives it.
inline float Load1(const float* p) { return *p; }
inline float Load1(const int16_t* p) { return static_cast<float>(*p) * 65536.0f; }
inline void Store4(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// A gain gliding by dg a frame from g0: its values at frames 0 to 3, and what four frames add.
inline F4 GainRamp(float g0, float dg) { return F4{0, 1, 2, 3} * dg + g0; }
inline F4 GainRampStep(float dg) { return F4{} + 4 * dg; }

// ---- The kernels for either width. V is F4 or wide::F8; each kernel runs its main loop on V,
// an eight-wide one then at most one four-wide step, then frame by frame, and in every part each
// frame is worked out as the four-wide kernel works it out.
#define EARSHOT_MIX_INLINE inline __attribute__((always_inline))
using wide::F8;

template <class V>
inline constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(float));

template <class V>
EARSHOT_MIX_INLINE V LoadV(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
EARSHOT_MIX_INLINE V LoadV(const int16_t* p) {
    if constexpr (kLanes<V> == 4) {
        return Load4(p);
    } else {
        // Eight samples, each put in the top half of its lane over a zero bottom half: s * 65536,
        // as Load4 gives it (two interleaves and a swap of halves; a sign extension and a shift
        // written with the vector types come out of GCC as five steps).
        typedef int16_t S8 __attribute__((vector_size(16)));
        typedef int16_t S16 __attribute__((vector_size(32)));
        typedef int32_t I8 __attribute__((vector_size(32)));
        S8 s;
        std::memcpy(&s, p, sizeof s);
        const S16 high = __builtin_shufflevector(s, S8{}, 8, 0, 9, 1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7);
        return __builtin_convertvector(reinterpret_cast<I8>(high), V);
    }
}
template <class V>
EARSHOT_MIX_INLINE void StoreV(float* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}
// The first four lanes.
template <class V>
EARSHOT_MIX_INLINE F4 Low(const V& v) {
    if constexpr (kLanes<V> == 4) return v;
    else return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
// The gains of V's frames, each as the four-wide ramp reaches it: lanes 4 to 7 one step on.
template <class V>
EARSHOT_MIX_INLINE V Ramp(float g0, float dg) {
    const F4 low = GainRamp(g0, dg);
    if constexpr (kLanes<V> == 4) return low;
    else {
        const F4 high = low + GainRampStep(dg);
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
}
// Moves a ramp on by V's frames, four at a time.
template <class V>
EARSHOT_MIX_INLINE void Advance(V& g, const V& step) {
    g += step;
    if constexpr (kLanes<V> == 8) g += step;
}

template <class V, class S>
EARSHOT_MIX_INLINE void AddScaledOf(float* __restrict dst, const S* __restrict src, int n, float g0, float dg) {
    constexpr int W = kLanes<V>;
    g0 *= kSampleScale<S>;
    dg *= kSampleScale<S>;
    int i = 0;
    if (dg == 0.0f) {
        const V g = V{} + g0;
        for (; i + W <= n; i += W) StoreV(dst + i, LoadV<V>(dst + i) + LoadV<V>(src + i) * g);
        if constexpr (W == 8) {
            if (i + 4 <= n) {
                Store4(dst + i, Load4(dst + i) + Load4(src + i) * Low(g));
                i += 4;
            }
        }
        for (; i < n; ++i) dst[i] += Load1(src + i) * g0;
        return;
    }
    V g = Ramp<V>(g0, dg);
    const V step = V{} + 4 * dg;
    for (; i + W <= n; i += W) {
        StoreV(dst + i, LoadV<V>(dst + i) + LoadV<V>(src + i) * g);
        Advance(g, step);
    }
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            Store4(dst + i, Load4(dst + i) + Load4(src + i) * Low(g));
            i += 4;
        }
    }
    for (; i < n; ++i) dst[i] += Load1(src + i) * (g0 + dg * static_cast<float>(i));
}

template <class V, class S>
EARSHOT_MIX_INLINE void WidenOf(float* __restrict dst, const S* __restrict src, int n) {
    constexpr int W = kLanes<V>;
    const V scale = V{} + kSampleScale<S>;
    int i = 0;
    for (; i + W <= n; i += W) StoreV(dst + i, LoadV<V>(src + i) * scale);
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            Store4(dst + i, Load4(src + i) * Low(scale));
            i += 4;
        }
    }
    for (; i < n; ++i) dst[i] = Load1(src + i) * kSampleScale<S>;
}

template <class V>
EARSHOT_MIX_INLINE void ScaleOf(float* __restrict buf, int n, float g0, float dg) {
    constexpr int W = kLanes<V>;
    int i = 0;
    V g = Ramp<V>(g0, dg);
    const V step = V{} + 4 * dg;
    for (; i + W <= n; i += W) {
        StoreV(buf + i, LoadV<V>(buf + i) * g);
        Advance(g, step);
    }
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            Store4(buf + i, Load4(buf + i) * Low(g));
            i += 4;
        }
    }
    for (; i < n; ++i) buf[i] *= g0 + dg * static_cast<float>(i);
}

template <class V>
EARSHOT_MIX_INLINE void AddOf(float* __restrict dst, const float* __restrict src, int n) {
    constexpr int W = kLanes<V>;
    int i = 0;
    for (; i + W <= n; i += W) StoreV(dst + i, LoadV<V>(dst + i) + LoadV<V>(src + i));
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            Store4(dst + i, Load4(dst + i) + Load4(src + i));
            i += 4;
        }
    }
    for (; i < n; ++i) dst[i] += src[i];
}

// Mixes K voices' blocks, all of C channels, into a bus's two channels in one pass, so the bus is
// loaded and stored once per frame for all K rather than once for each (and a mono voice's
// samples are loaded once for both sides): the loop is bound by its stores. Each frame still sums
// the voices in their order, with the gains reached as AddScaled reaches them, so the result is
// AddScaled's, voice after voice, to the bit. Glide false: every step is 0, and the gains stay.
// A Block has src[2] (each channel's samples, all of the blocks' of type S), gain[2] (at the
// first frame) and step[2] (per frame).
template <class V, int K, class S, int C, bool Glide, class Block>
EARSHOT_MIX_INLINE void AddBlocksOf(float* __restrict dstL, float* __restrict dstR, const Block* blocks, int n) {
    static_assert(C == 1 || C == 2, "a voice has one or two channels");
    constexpr int W = kLanes<V>;
    // Unrolled, so that the gains live in registers.
    V g[K][2], step[K][2];
    float g0[K][2], dg[K][2];
    const S* src[K][2];
#pragma GCC unroll 4
    for (int k = 0; k < K; ++k) {
        for (int c = 0; c < 2; ++c) {
            g0[k][c] = blocks[k].gain[c] * kSampleScale<S>;
            dg[k][c] = Glide ? blocks[k].step[c] * kSampleScale<S> : 0.0f;
            g[k][c] = Ramp<V>(g0[k][c], dg[k][c]);
            step[k][c] = V{} + 4 * dg[k][c];
            src[k][c] = static_cast<const S*>(blocks[k].src[c]);
        }
    }
    int i = 0;
    for (; i + W <= n; i += W) {
        V l = LoadV<V>(dstL + i), r = LoadV<V>(dstR + i);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            const V x = LoadV<V>(src[k][0] + i);
            l += x * g[k][0];
            r += (C == 1 ? x : LoadV<V>(src[k][1] + i)) * g[k][1];
            if (Glide) {
                Advance(g[k][0], step[k][0]);
                Advance(g[k][1], step[k][1]);
            }
        }
        StoreV(dstL + i, l);
        StoreV(dstR + i, r);
    }
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            F4 l = Load4(dstL + i), r = Load4(dstR + i);
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k) {
                const F4 x = Load4(src[k][0] + i);
                l += x * Low(g[k][0]);
                r += (C == 1 ? x : Load4(src[k][1] + i)) * Low(g[k][1]);
            }
            Store4(dstL + i, l);
            Store4(dstR + i, r);
            i += 4;
        }
    }
    for (; i < n; ++i) {
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            dstL[i] += Load1(src[k][0] + i) * (g0[k][0] + dg[k][0] * static_cast<float>(i));
            dstR[i] += Load1(src[k][C - 1] + i) * (g0[k][1] + dg[k][1] * static_cast<float>(i));
        }
    }
}

template <class V>
EARSHOT_MIX_INLINE void ClampInterleaveOf(float* __restrict out, const float* __restrict left, const float* __restrict right, int n) {
    constexpr int W = kLanes<V>;
    const V lo = V{} - 1.0f, hi = V{} + 1.0f;
    int i = 0;
    for (; i + W <= n; i += W) {
        V l = LoadV<V>(left + i), r = LoadV<V>(right + i);
        l = l < lo ? lo : l;
        l = hi < l ? hi : l;
        r = r < lo ? lo : r;
        r = hi < r ? hi : r;
        if constexpr (W == 4) {
            Store4(out + 2 * i, __builtin_shufflevector(l, r, 0, 4, 1, 5));
            Store4(out + 2 * i + 4, __builtin_shufflevector(l, r, 2, 6, 3, 7));
        } else {
            StoreV(out + 2 * i, __builtin_shufflevector(l, r, 0, 8, 1, 9, 2, 10, 3, 11));
            StoreV(out + 2 * i + 8, __builtin_shufflevector(l, r, 4, 12, 5, 13, 6, 14, 7, 15));
        }
    }
    if constexpr (W == 8) {
        if (i + 4 <= n) {
            ClampInterleaveOf<F4>(out + 2 * i, left + i, right + i, 4);
            i += 4;
        }
    }
    for (; i < n; ++i) {
        out[2 * i] = std::clamp(left[i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(right[i], -1.0f, 1.0f);
    }
}

// ---- Four-wide, whatever the processor (the headphone renderer and the transforms use these).

// dst[i] += src[i] * (g0 + dg * i): one channel of a voice into a bus, with its gain gliding.
template <class S>
inline void AddScaled(float* __restrict dst, const S* __restrict src, int n, float g0, float dg) {
    AddScaledOf<F4>(dst, src, n, g0, dg);
}
// dst[i] = src[i] as a float: a 16-bit voice's piece for code that reads floats.
template <class S>
inline void Widen(float* __restrict dst, const S* __restrict src, int n) {
    WidenOf<F4>(dst, src, n);
}
// buf[i] *= g0 + dg * i
inline void Scale(float* __restrict buf, int n, float g0, float dg) { ScaleOf<F4>(buf, n, g0, dg); }

// Two one-pole low-pass stages in a row on buf, y += a * (x - y) each, from the states y1 and y2
// (kept for the next call). Written as y = b * y + a * x with b = 1 - a, four frames at a time:
// within the four each output is the sum of the inputs so far, each weighted by a power of b, and
// only the last output of the four waits on the one before them. That chain is what bounds a
// filter frame by frame, so this runs several times as fast; the result differs from the
// frame-by-frame form only by float rounding.
inline void LowPass2(float* __restrict buf, int n, float a, float& y1, float& y2) {
    const float b = 1.0f - a;
    const F4 zero{};
    const F4 carry{b, b * b, b * b * b, b * b * b * b};   // what each of the four keeps of the last
    const F4 b1 = zero + b, b2 = zero + b * b;
    // In: the four frames' own shares a * x; out: the four outputs from the last one.
    const auto stage = [&](F4 u, float& y) {
        u += b1 * __builtin_shufflevector(u, zero, 4, 0, 1, 2);
        u += b2 * __builtin_shufflevector(u, zero, 4, 5, 0, 1);
        u += carry * y;
        y = u[3];
        return u;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(buf + i, stage(a * stage(a * Load4(buf + i), y1), y2));
    for (; i < n; ++i) {
        y1 = b * y1 + a * buf[i];
        y2 = b * y2 + a * y1;
        buf[i] = y2;
    }
}

// A bus's two channels through LowPass2, each with its own two stages' states (y[channel][stage]).
inline void LowPass2Stereo(float* __restrict left, float* __restrict right, int n, float a, float (&y)[2][2]) {
    LowPass2(left, n, a, y[0][0], y[0][1]);
    LowPass2(right, n, a, y[1][0], y[1][1]);
}

// dst[i] += src[i]
inline void Add(float* __restrict dst, const float* __restrict src, int n) { AddOf<F4>(dst, src, n); }

template <int K, class S, int C, bool Glide, class Block>
inline void AddBlocks(float* __restrict dstL, float* __restrict dstR, const Block* blocks, int n) {
    AddBlocksOf<F4, K, S, C, Glide>(dstL, dstR, blocks, n);
}

// out[2i] = clamp(left[i], -1, 1), out[2i + 1] = clamp(right[i], -1, 1): the two channels, held
// to full scale, interleaved for the device. Without branches; a NaN passes as it is, as through
// std::clamp.
inline void ClampInterleave(float* __restrict out, const float* __restrict left, const float* __restrict right, int n) {
    ClampInterleaveOf<F4>(out, left, right, n);
}

// ---- The same kernels at a width chosen when the program runs (the mixer's).

// The widest kernels this processor runs.
inline KernelWidth Widest() { return wide::EightWide() ? KernelWidth::Eight : KernelWidth::Four; }

#if EARSHOT_EIGHT_WIDE_KERNELS
// Built for AVX2 without fused multiply-adds, which would round differently from the four-wide
// kernels' products and sums.
#define EARSHOT_MIX_EIGHT __attribute__((target("avx2")))
namespace eight {
template <class S>
EARSHOT_MIX_EIGHT void AddScaled(float* dst, const S* src, int n, float g0, float dg) { AddScaledOf<F8>(dst, src, n, g0, dg); }
template <class S>
EARSHOT_MIX_EIGHT void Widen(float* dst, const S* src, int n) { WidenOf<F8>(dst, src, n); }
EARSHOT_MIX_EIGHT inline void Scale(float* buf, int n, float g0, float dg) { ScaleOf<F8>(buf, n, g0, dg); }
EARSHOT_MIX_EIGHT inline void Add(float* dst, const float* src, int n) { AddOf<F8>(dst, src, n); }
template <int K, class S, int C, bool Glide, class Block>
EARSHOT_MIX_EIGHT void AddBlocks(float* dstL, float* dstR, const Block* blocks, int n) {
    AddBlocksOf<F8, K, S, C, Glide>(dstL, dstR, blocks, n);
}
EARSHOT_MIX_EIGHT inline void ClampInterleave(float* out, const float* left, const float* right, int n) {
    ClampInterleaveOf<F8>(out, left, right, n);
}
// LowPass2Stereo with both channels' four frames in one vector, left in the low half and right in
// the high one: each half takes the four-wide form's steps in its order, so the bits are the same.
EARSHOT_MIX_EIGHT inline void LowPass2Stereo(float* __restrict left, float* __restrict right, int n, float a,
                                             float (&y)[2][2]) {
    const float b = 1.0f - a;
    const F8 zero{};
    const F8 carry{b, b * b, b * b * b, b * b * b * b, b, b * b, b * b * b, b * b * b * b};
    const F8 b1 = zero + b, b2 = zero + b * b;
    // Works in place: a wide vector passed by value would cross a call's ABI.
    const auto stage = [&](F8& u, int k) {
        u += b1 * __builtin_shufflevector(u, zero, 8, 0, 1, 2, 8, 4, 5, 6);
        u += b2 * __builtin_shufflevector(u, zero, 8, 9, 0, 1, 8, 9, 4, 5);
        const float l = y[0][k], r = y[1][k];
        u += carry * F8{l, l, l, l, r, r, r, r};
        y[0][k] = u[3];
        y[1][k] = u[7];
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        F8 out = a * __builtin_shufflevector(Load4(left + i), Load4(right + i), 0, 1, 2, 3, 4, 5, 6, 7);
        stage(out, 0);
        out = a * out;
        stage(out, 1);
        Store4(left + i, __builtin_shufflevector(out, out, 0, 1, 2, 3));
        Store4(right + i, __builtin_shufflevector(out, out, 4, 5, 6, 7));
    }
    for (int c = 0; c < 2; ++c) {
        float* buf = c == 0 ? left : right;
        float& y1 = y[c][0];
        float& y2 = y[c][1];
        for (int j = i; j < n; ++j) {
            y1 = b * y1 + a * buf[j];
            y2 = b * y2 + a * y1;
            buf[j] = y2;
        }
    }
}
} // namespace eight
#endif

// Whether the eight-wide kernels are to run: never in a build without them.
inline bool Eight(KernelWidth w) { return EARSHOT_EIGHT_WIDE_KERNELS && w == KernelWidth::Eight; }
#if !EARSHOT_EIGHT_WIDE_KERNELS
// Never called (Eight() is false): the names the width's choice below is written with.
namespace eight {
using mixkernels::Add;
using mixkernels::AddBlocks;
using mixkernels::AddScaled;
using mixkernels::ClampInterleave;
using mixkernels::LowPass2Stereo;
using mixkernels::Scale;
using mixkernels::Widen;
} // namespace eight
#endif

template <class S>
inline void AddScaled(KernelWidth w, float* dst, const S* src, int n, float g0, float dg) {
    if (Eight(w)) eight::AddScaled(dst, src, n, g0, dg);
    else AddScaled(dst, src, n, g0, dg);
}
template <class S>
inline void Widen(KernelWidth w, float* dst, const S* src, int n) {
    if (Eight(w)) eight::Widen(dst, src, n);
    else Widen(dst, src, n);
}
inline void Scale(KernelWidth w, float* buf, int n, float g0, float dg) {
    if (Eight(w)) eight::Scale(buf, n, g0, dg);
    else Scale(buf, n, g0, dg);
}
inline void Add(KernelWidth w, float* dst, const float* src, int n) {
    if (Eight(w)) eight::Add(dst, src, n);
    else Add(dst, src, n);
}
template <int K, class S, int C, bool Glide, class Block>
inline void AddBlocks(KernelWidth w, float* dstL, float* dstR, const Block* blocks, int n) {
    if (Eight(w)) eight::AddBlocks<K, S, C, Glide>(dstL, dstR, blocks, n);
    else AddBlocks<K, S, C, Glide>(dstL, dstR, blocks, n);
}
inline void ClampInterleave(KernelWidth w, float* out, const float* left, const float* right, int n) {
    if (Eight(w)) eight::ClampInterleave(out, left, right, n);
    else ClampInterleave(out, left, right, n);
}
inline void LowPass2Stereo(KernelWidth w, float* left, float* right, int n, float a, float (&y)[2][2]) {
    if (Eight(w)) eight::LowPass2Stereo(left, right, n, a, y);
    else LowPass2Stereo(left, right, n, a, y);
}

} // namespace engine::mixkernels
