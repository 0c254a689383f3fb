/*
 * Mixes up to eight signals into a row with linearly ramping gains, and runs a two-stage low-pass
 * over a fixed number of rows. Add and LowPass choose between eight-wide code and a narrower path
 * by a flag read once, while the Narrow variants skip that choice. For adding, Dispatch turns the
 * number of signals into a template constant and Run does the work. Filter memory belongs to the
 * caller, who passes the same state again to continue a signal across calls.
 */
#include "engine/audio/RowKernels.h"

#include <cassert>

#include "engine/audio/WideVectors.h"

#if EARSHOT_EIGHT_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace engine {

namespace {
using namespace wide;

// Lane i gets the gain of frame i: from 0.5 with dg 0.01, the lanes hold 0.50, 0.51, 0.52 and so
// on. W must be the lane count of V.
template <class V, int W>
inline __attribute__((always_inline)) V Ramp(float g0, float dg) {
    V v;
    for (int i = 0; i < W; ++i) v[i] = g0 + dg * static_cast<float>(i);
    return v;
}

// Adds to what the row already holds, so a fresh mix needs a cleared row. Inlining is forced so
// that the body is compiled for the instruction set of its caller, which is how AddWide gets
// eight-wide code from the same template.
template <class V, int W, int K>
inline __attribute__((always_inline)) void Run(float* row, const float* const* sources, const float* g0, const float* dg, int n) {
    // The pointers kept here: the stores into the row could otherwise be taken to change them,
    // and they would be read again for every vector.
    const float* src[K];
    V g[K], step[K];
    bool still = true;
    for (int k = 0; k < K; ++k) {
        src[k] = sources[k];
        g[k] = Ramp<V, W>(g0[k], dg[k]);
        // One vector covers W frames, so every lane moves on by W times dg: with dg 0.01 and eight
        // lanes, by 0.08.
        step[k] = V{} + static_cast<float>(W) * dg[k];
        // A single ramping source sends the whole batch through the ramping loop.
        still = still && dg[k] == 0.0f;
    }
    int i = 0;
    if (still) {
        // Most pieces of most voices: the gains stay put.
        for (; i + W <= n; i += W) {
            V acc = Load<V>(row + i);
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) acc += Load<V>(src[k] + i) * g[k];
            Store(row + i, acc);
        }
    } else {
        for (; i + W <= n; i += W) {
            V acc = Load<V>(row + i);
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) {
                acc += Load<V>(src[k] + i) * g[k];
                // Stepped only after use, since g already holds the gains of the first W frames.
                g[k] += step[k];
            }
            Store(row + i, acc);
        }
    }
    // Takes the frames that do not fill a vector: with n 20 and W 8, frames 16 to 19. The gain is
    // worked out from g0 and the frame index, so it does not matter which loop ran before.
    for (; i < n; ++i) {
        for (int k = 0; k < K; ++k) row[i] += src[k][i] * (g0[k] + dg[k] * static_cast<float>(i));
    }
}

template <class V, int W>
inline __attribute__((always_inline)) void Dispatch(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    // A constant K lets the loops over sources unroll completely. Counts outside 1 to 7 land in
    // the eight-source case, which reads eight pointers and gains; callers therefore assert the
    // range.
    switch (count) {
    case 1: Run<V, W, 1>(row, src, g0, dg, n); break;
    case 2: Run<V, W, 2>(row, src, g0, dg, n); break;
    case 3: Run<V, W, 3>(row, src, g0, dg, n); break;
    case 4: Run<V, W, 4>(row, src, g0, dg, n); break;
    case 5: Run<V, W, 5>(row, src, g0, dg, n); break;
    case 6: Run<V, W, 6>(row, src, g0, dg, n); break;
    case 7: Run<V, W, 7>(row, src, g0, dg, n); break;
    default: Run<V, W, 8>(row, src, g0, dg, n); break;
    }
}

#if EARSHOT_EIGHT_WIDE_KERNELS
// Built for AVX2 and FMA whatever the rest of the program targets, so it may run only where the
// processor has both; Add checks kWide first.
__attribute__((target("avx2,fma"))) void AddWide(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    Dispatch<F8, 8>(row, src, g0, dg, count, n);
}
#endif

// The two stages for one row, frame by frame; from `from` to n.
void LowPassRow(float* row, float* state, float a, int from, int n) {
    float y1 = state[0], y2 = state[1];
    for (int i = from; i < n; ++i) {
        y1 += a * (row[i] - y1);
        // The second stage takes the first stage's new output from the same frame. With a 0.5,
        // zero state and an input of 1, 1, y1 goes 0.5, 0.75 and the row becomes 0.25, 0.5.
        // LowPassWide keeps the same order.
        y2 += a * (y1 - y2);
        row[i] = y2;
    }
    state[0] = y1;
    state[1] = y2;
}

#if EARSHOT_EIGHT_WIDE_KERNELS
// r[k] becomes the k-th column of the 8 x 8 block whose rows were r[0..7].
__attribute__((target("avx2,fma"), always_inline)) inline void Transpose(__m256 (&r)[8]) {
    // Unpacking pairs neighbouring rows and shuffling joins the pairs into fours, but both work
    // within 128-bit halves. So u[0] holds columns 0 and 4 of rows 0 to 3, u[4] the same of rows 4
    // to 7, and the final permute joins their halves into whole columns.
    __m256 t[8], u[8];
#pragma GCC unroll 4
    for (int k = 0; k < 8; k += 2) {
        t[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
        t[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
    }
#pragma GCC unroll 2
    for (int k = 0; k < 8; k += 4) {
        u[k] = _mm256_shuffle_ps(t[k], t[k + 2], 0x44);
        u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], 0xEE);
        u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0x44);
        u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0xEE);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

// Each output depends on the one before, so frames of one row cannot be computed side by side;
// separate rows can. kLowPassRows must be a multiple of 8 for the groups to cover every row.
__attribute__((target("avx2,fma"))) void LowPassWide(float* const* rows, float (*state)[2], float a, int n) {
    // Eight frames of the eight rows at a time, turned so that each vector holds one frame of
    // all of them. Written as y = b y + a x, each stage waits on one multiply-add a frame.
    constexpr int kGroups = RowKernels::kLowPassRows / 8;
    // The caller's state is ordered by row, then stage; here it is by stage, then row, so that
    // eight rows load as one vector.
    float ys[2][RowKernels::kLowPassRows];
    for (int r = 0; r < RowKernels::kLowPassRows; ++r) {
        ys[0][r] = state[r][0];
        ys[1][r] = state[r][1];
    }
    __m256 y1[kGroups], y2[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        y1[g] = _mm256_loadu_ps(ys[0] + 8 * g);
        y2[g] = _mm256_loadu_ps(ys[1] + 8 * g);
    }
    const __m256 va = _mm256_set1_ps(a), vb = _mm256_set1_ps(1.0f - a);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 x[kGroups][8];
#pragma GCC unroll 2
        for (int g = 0; g < kGroups; ++g) {
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r) x[g][r] = _mm256_mul_ps(va, _mm256_loadu_ps(rows[8 * g + r] + i));
            Transpose(x[g]);
        }
#pragma GCC unroll 8
        for (int f = 0; f < 8; ++f) {
#pragma GCC unroll 2
            for (int g = 0; g < kGroups; ++g) {
                // x already carries the factor a from the load above. This is y1 + a (x - y1)
                // rearranged, so rounding may differ slightly from LowPassRow.
                y1[g] = _mm256_fmadd_ps(vb, y1[g], x[g][f]);
                y2[g] = _mm256_fmadd_ps(vb, y2[g], _mm256_mul_ps(va, y1[g]));
                x[g][f] = y2[g];
            }
        }
#pragma GCC unroll 2
        for (int g = 0; g < kGroups; ++g) {
            // Transposing again undoes the first turn, giving each row its eight consecutive
            // frames back.
            Transpose(x[g]);
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r) _mm256_storeu_ps(rows[8 * g + r] + i, x[g][r]);
        }
    }
    for (int g = 0; g < kGroups; ++g) {
        _mm256_storeu_ps(ys[0] + 8 * g, y1[g]);
        _mm256_storeu_ps(ys[1] + 8 * g, y2[g]);
    }
    for (int r = 0; r < RowKernels::kLowPassRows; ++r) {
        state[r][0] = ys[0][r];
        state[r][1] = ys[1][r];
        // The state must be written back first, because the leftover frames continue from it. With
        // n below 8 the whole row is filtered here.
        LowPassRow(rows[r], state[r], a, i, n);
    }
}
#else
// No eight-wide kernels in this build: EightWide() is false, and these are never called.
void AddWide(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    Dispatch<F4, 4>(row, src, g0, dg, count, n);
}
void LowPassWide(float* const* rows, float (*state)[2], float a, int n) {
    for (int r = 0; r < RowKernels::kLowPassRows; ++r) LowPassRow(rows[r], state[r], a, 0, n);
}
#endif

// Set during static initialisation, so the processor is not queried on each call.
const bool kWide = EightWide();
} // namespace

void RowKernels::AddNarrow(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    assert(count >= 1 && count <= kMaxSources && "RowKernels adds one to eight signals at once: split larger batches");
    Dispatch<F4, 4>(row, src, g0, dg, count, n);
}

void RowKernels::Add(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    assert(count >= 1 && count <= kMaxSources && "RowKernels adds one to eight signals at once: split larger batches");
    if (kWide) AddWide(row, src, g0, dg, count, n);
    else Dispatch<F4, 4>(row, src, g0, dg, count, n);
}

void RowKernels::LowPassNarrow(float* const* rows, float (*state)[2], float a, int n) {
    for (int r = 0; r < kLowPassRows; ++r) LowPassRow(rows[r], state[r], a, 0, n);
}

// An a of 1 passes the signal through apart from rounding; smaller values smooth more, and 0 holds
// the state.
void RowKernels::LowPass(float* const* rows, float (*state)[2], float a, int n) {
    if (kWide) LowPassWide(rows, state, a, n);
    else LowPassNarrow(rows, state, a, n);
}

} // namespace engine
