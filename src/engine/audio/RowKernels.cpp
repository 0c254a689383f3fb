#include "engine/audio/RowKernels.h"

#include <cassert>
#include <cstring>

namespace engine {

namespace {
typedef float F4 __attribute__((vector_size(16)));
typedef float F8 __attribute__((vector_size(32)));

template <class V>
inline __attribute__((always_inline)) V Load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline __attribute__((always_inline)) void Store(float* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <class V, int W>
inline __attribute__((always_inline)) V Ramp(float g0, float dg) {
    V v;
    for (int i = 0; i < W; ++i) v[i] = g0 + dg * static_cast<float>(i);
    return v;
}

template <class V, int W, int K>
inline __attribute__((always_inline)) void Run(float* row, const float* const* src, const float* g0, const float* dg, int n) {
    V g[K], step[K];
    bool still = true;
    for (int k = 0; k < K; ++k) {
        g[k] = Ramp<V, W>(g0[k], dg[k]);
        step[k] = V{} + static_cast<float>(W) * dg[k];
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
                g[k] += step[k];
            }
            Store(row + i, acc);
        }
    }
    for (; i < n; ++i) {
        for (int k = 0; k < K; ++k) row[i] += src[k][i] * (g0[k] + dg[k] * static_cast<float>(i));
    }
}

template <class V, int W>
inline __attribute__((always_inline)) void Dispatch(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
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

__attribute__((target("avx2,fma"))) void AddWide(float* row, const float* const* src, const float* g0, const float* dg, int count, int n) {
    Dispatch<F8, 8>(row, src, g0, dg, count, n);
}

bool HasWide() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
const bool kWide = HasWide();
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

} // namespace engine
