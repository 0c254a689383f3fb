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

    // kLowPassRows rows through two one-pole low-pass stages each, in place: y1 += a (x - y1),
    // y2 += a (y1 - y2), x replaced by y2; state[r] holds row r's y1 and y2 and is moved on. A
    // row's recursion waits on itself every frame, so the rows run side by side, one in each
    // lane of a vector (where the processor has eight-wide ones; one after another elsewhere).
    static constexpr int kLowPassRows = 8;
    static void LowPass(float* const* rows, float (*state)[2], float a, int n);
    static void LowPassNarrow(float* const* rows, float (*state)[2], float a, int n);
};

} // namespace engine
