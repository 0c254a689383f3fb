#pragma once
// The inner loops of the mixer, written with the compiler's vector types so that they run four
// frames per instruction at the build's usual optimisation level. Only the mixer includes this.
// The shuffles are __builtin_shufflevector, which both GCC and Clang know (the web build is Clang's).
//
// A voice's samples are floats or 16-bit integers (s standing for s / 32768). The kernels that
// read them are written once for both: a 16-bit sample is widened to float as it is loaded, and
// its scale is folded into the gain. Both are exact (a power of two only moves the exponent), so a
// 16-bit voice mixes to the same bits as the floats it stands for, for any gain above 2^-95.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// dst[i] += src[i] * (g0 + dg * i): one channel of a voice into a bus, with its gain gliding.
template <class S>
inline void AddScaled(float* __restrict dst, const S* __restrict src, int n, float g0, float dg) {
    g0 *= kSampleScale<S>;
    dg *= kSampleScale<S>;
    int i = 0;
    if (dg == 0.0f) {
        const F4 g = F4{} + g0;
        for (; i + 4 <= n; i += 4) Store4(dst + i, Load4(dst + i) + Load4(src + i) * g);
        for (; i < n; ++i) dst[i] += Load1(src + i) * g0;
        return;
    }
    F4 g = GainRamp(g0, dg);
    const F4 step = GainRampStep(dg);
    for (; i + 4 <= n; i += 4) {
        Store4(dst + i, Load4(dst + i) + Load4(src + i) * g);
        g += step;
    }
    for (; i < n; ++i) dst[i] += Load1(src + i) * (g0 + dg * static_cast<float>(i));
}

// dst[i] = src[i] as a float: a 16-bit voice's piece for code that reads floats.
template <class S>
inline void Widen(float* __restrict dst, const S* __restrict src, int n) {
    const F4 scale = F4{} + kSampleScale<S>;
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(dst + i, Load4(src + i) * scale);
    for (; i < n; ++i) dst[i] = Load1(src + i) * kSampleScale<S>;
}

// buf[i] *= g0 + dg * i
inline void Scale(float* __restrict buf, int n, float g0, float dg) {
    int i = 0;
    F4 g = GainRamp(g0, dg);
    const F4 step = GainRampStep(dg);
    for (; i + 4 <= n; i += 4) {
        Store4(buf + i, Load4(buf + i) * g);
        g += step;
    }
    for (; i < n; ++i) buf[i] *= g0 + dg * static_cast<float>(i);
}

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

// dst[i] += src[i]
inline void Add(float* __restrict dst, const float* __restrict src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(dst + i, Load4(dst + i) + Load4(src + i));
    for (; i < n; ++i) dst[i] += src[i];
}

// Mixes K voices' blocks, all of C channels, into a bus's two channels in one pass, so the bus is
// loaded and stored once per frame for all K rather than once for each (and a mono voice's
// samples are loaded once for both sides): the loop is bound by its stores. Each frame still sums
// the voices in their order, with the gains reached as AddScaled reaches them, so the result is
// AddScaled's, voice after voice, to the bit. Glide false: every step is 0, and the gains stay.
// A Block has src[2] (each channel's samples, all of the blocks' of type S), gain[2] (at the
// first frame) and step[2] (per frame).
template <int K, class S, int C, bool Glide, class Block>
inline void AddBlocks(float* __restrict dstL, float* __restrict dstR, const Block* blocks, int n) {
    static_assert(C == 1 || C == 2, "a voice has one or two channels");
    // Unrolled, so that the gains live in registers.
    F4 g[K][2], step[K][2];
    float g0[K][2], dg[K][2];
    const S* src[K][2];
#pragma GCC unroll 4
    for (int k = 0; k < K; ++k) {
        for (int c = 0; c < 2; ++c) {
            g0[k][c] = blocks[k].gain[c] * kSampleScale<S>;
            dg[k][c] = Glide ? blocks[k].step[c] * kSampleScale<S> : 0.0f;
            g[k][c] = GainRamp(g0[k][c], dg[k][c]);
            step[k][c] = GainRampStep(dg[k][c]);
            src[k][c] = static_cast<const S*>(blocks[k].src[c]);
        }
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        F4 l = Load4(dstL + i), r = Load4(dstR + i);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            const F4 x = Load4(src[k][0] + i);
            l += x * g[k][0];
            r += (C == 1 ? x : Load4(src[k][1] + i)) * g[k][1];
            if (Glide) {
                g[k][0] += step[k][0];
                g[k][1] += step[k][1];
            }
        }
        Store4(dstL + i, l);
        Store4(dstR + i, r);
    }
    for (; i < n; ++i) {
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            dstL[i] += Load1(src[k][0] + i) * (g0[k][0] + dg[k][0] * static_cast<float>(i));
            dstR[i] += Load1(src[k][C - 1] + i) * (g0[k][1] + dg[k][1] * static_cast<float>(i));
        }
    }
}

// out[2i] = clamp(left[i], -1, 1), out[2i + 1] = clamp(right[i], -1, 1): the two channels, held
// to full scale, interleaved for the device. Without branches; a NaN passes as it is, as through
// std::clamp.
inline void ClampInterleave(float* __restrict out, const float* __restrict left, const float* __restrict right, int n) {
    const F4 lo = F4{} - 1.0f, hi = F4{} + 1.0f;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        F4 l = Load4(left + i), r = Load4(right + i);
        l = l < lo ? lo : l;
        l = hi < l ? hi : l;
        r = r < lo ? lo : r;
        r = hi < r ? hi : r;
        Store4(out + 2 * i, __builtin_shufflevector(l, r, 0, 4, 1, 5));
        Store4(out + 2 * i + 4, __builtin_shufflevector(l, r, 2, 6, 3, 7));
    }
    for (; i < n; ++i) {
        out[2 * i] = std::clamp(left[i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(right[i], -1.0f, 1.0f);
    }
}

} // namespace engine::mixkernels
