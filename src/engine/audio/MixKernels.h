#pragma once
// The inner loops of the mixer, written with the compiler's vector types so that they run four
// frames per instruction at the build's usual optimisation level. Only the mixer includes this.
#include <cstring>

namespace engine::mixkernels {

typedef float F4 __attribute__((vector_size(16)));

inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// dst[i] += src[i] * (g0 + dg * i): one channel of a voice into a bus, with its gain gliding.
inline void AddScaled(float* __restrict dst, const float* __restrict src, int n, float g0, float dg) {
    int i = 0;
    if (dg == 0.0f) {
        const F4 g = F4{} + g0;
        for (; i + 4 <= n; i += 4) Store4(dst + i, Load4(dst + i) + Load4(src + i) * g);
        for (; i < n; ++i) dst[i] += src[i] * g0;
        return;
    }
    F4 g = F4{0, 1, 2, 3} * dg + g0;
    const F4 step = F4{} + 4 * dg;
    for (; i + 4 <= n; i += 4) {
        Store4(dst + i, Load4(dst + i) + Load4(src + i) * g);
        g += step;
    }
    for (; i < n; ++i) dst[i] += src[i] * (g0 + dg * static_cast<float>(i));
}

// buf[i] *= g0 + dg * i
inline void Scale(float* __restrict buf, int n, float g0, float dg) {
    int i = 0;
    F4 g = F4{0, 1, 2, 3} * dg + g0;
    const F4 step = F4{} + 4 * dg;
    for (; i + 4 <= n; i += 4) {
        Store4(buf + i, Load4(buf + i) * g);
        g += step;
    }
    for (; i < n; ++i) buf[i] *= g0 + dg * static_cast<float>(i);
}

// dst[i] += src[i]
inline void Add(float* __restrict dst, const float* __restrict src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(dst + i, Load4(dst + i) + Load4(src + i));
    for (; i < n; ++i) dst[i] += src[i];
}

} // namespace engine::mixkernels
