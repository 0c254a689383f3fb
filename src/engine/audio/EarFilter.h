#pragma once
// The headphone renderer's one filter: a short FIR of HrtfSet::kFilterTaps taps run in the time
// domain, out[i] += sum over t of taps[t] * x[i - t]. It is where the headphone mode spends most
// of its time, so it runs on the widest vectors the processor has: eight frames at a time with
// fused multiply-adds where the processor has them (picked once, at start), four elsewhere.
namespace engine {

class EarFilter {
public:
    // Whole runs of this many frames are computed: out must have room for n rounded up to it, and
    // x must be readable from kFilterTaps - 1 frames before it to n rounded up after it.
    static constexpr int kRun = 64;

    static void Add(const float* x, const float* taps, float* out, int n);
    // The same on four-frame vectors, whatever the processor (for comparing the two).
    static void AddNarrow(const float* x, const float* taps, float* out, int n);
    // Whether Add runs on eight-frame vectors here.
    static bool Wide();
};

} // namespace engine
