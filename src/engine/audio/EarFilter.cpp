#include "engine/audio/EarFilter.h"

#include "engine/audio/HrtfSet.h"
#include "engine/audio/WideVectors.h"

namespace engine {

namespace {
using namespace wide;
constexpr int kTaps = HrtfSet::kFilterTaps;

// Eight sums side by side, so that the multiply-adds of one tap do not wait on each other's.
template <class V, int W>
inline __attribute__((always_inline)) void Run(const float* x, const float* taps, float* out, int n) {
    constexpr int kSums = EarFilter::kRun / W;
    static_assert(kSums * W == EarFilter::kRun, "a run is a whole number of vectors");
    for (int i = 0; i < n; i += EarFilter::kRun) {
        V acc[kSums];
#pragma GCC unroll 16
        for (int a = 0; a < kSums; ++a) acc[a] = Load<V>(out + i + a * W);
        const float* from = x + i - (kTaps - 1);
#pragma GCC unroll 4
        for (int k = 0; k < kTaps; ++k) {
            const V c = V{} + taps[kTaps - 1 - k];
#pragma GCC unroll 16
            for (int a = 0; a < kSums; ++a) acc[a] += c * Load<V>(from + k + a * W);
        }
#pragma GCC unroll 16
        for (int a = 0; a < kSums; ++a) Store(out + i + a * W, acc[a]);
    }
}

#if EARSHOT_EIGHT_WIDE_KERNELS
__attribute__((target("avx2,fma"))) void AddWide(const float* x, const float* taps, float* out, int n) {
    Run<F8, 8>(x, taps, out, n);
}
#else
// No eight-wide kernels in this build: EightWide() is false, and this is never called.
void AddWide(const float* x, const float* taps, float* out, int n) { Run<F4, 4>(x, taps, out, n); }
#endif

const bool kWide = EightWide();
} // namespace

void EarFilter::AddNarrow(const float* x, const float* taps, float* out, int n) { Run<F4, 4>(x, taps, out, n); }

void EarFilter::Add(const float* x, const float* taps, float* out, int n) {
    if (kWide) AddWide(x, taps, out, n);
    else AddNarrow(x, taps, out, n);
}

bool EarFilter::Wide() { return kWide; }

} // namespace engine
