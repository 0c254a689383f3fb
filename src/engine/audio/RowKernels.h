#pragma once
// The headphone renderer's mixing loop: up to eight signals, each at a gain gliding by a fixed
// step a frame, added into one row, which is loaded and stored once for all of them. Voices go
// into direction bins and bins into the ears' rows through it, so it runs on the widest vectors
// the processor has (eight frames with fused multiply-adds where there are, picked once at start,
// four elsewhere).
namespace engine {

class RowKernels {
public:
    static constexpr int kMaxSources = 8;

    // row[i] += sum over j < count of src[j][i] * (g0[j] + dg[j] * i), for i < n; count in 1..8.
    static void Add(float* row, const float* const* src, const float* g0, const float* dg, int count, int n);
    // The same on four-frame vectors, whatever the processor (for comparing the two).
    static void AddNarrow(float* row, const float* const* src, const float* g0, const float* dg, int count, int n);
};

} // namespace engine
