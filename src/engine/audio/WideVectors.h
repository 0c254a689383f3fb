#pragma once
// The headphone renderer's kernels' vectors: four floats for every processor, eight where the
// kernel is built for AVX2, and unaligned loads and stores of them. For the kernels' own files
// only: the helpers are always inlined into code built for their width, so no call passes a wide
// vector across the ABI the -Wpsabi warning is about, which is silenced here for the files that
// include it.
#include <cstring>

#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Whether this build has the eight-wide AVX2 kernels at all: x86 processors only. Elsewhere (the
// web build's WebAssembly) the four-wide kernels are the only ones, chosen when the game is built.
#if defined(__x86_64__) || defined(__i386__)
#define EARSHOT_EIGHT_WIDE_KERNELS 1
#else
#define EARSHOT_EIGHT_WIDE_KERNELS 0
#endif

namespace engine::wide {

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

// Whether this processor runs the eight-wide kernels (AVX2 with fused multiply-adds). Each kernel
// file asks once, as it is loaded, and keeps the answer.
inline bool EightWide() {
#if EARSHOT_EIGHT_WIDE_KERNELS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

} // namespace engine::wide
