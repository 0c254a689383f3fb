#pragma once
// How the master limiter holds the mix under its ceiling (see MasterLimiter). Off, the mix goes
// to the device as it is, clamped at full scale.
namespace engine {

struct LimiterSettings {
    bool on = false;
    float ceilingDb = -2.0f;      // the highest level let through, between samples as well as at them
    float lookaheadMs = 3.0f;     // how long before a peak the gain starts down (also the delay)
    float releaseMs = 120.0f;     // how long the gain takes to come most of the way back up
    friend bool operator==(const LimiterSettings&, const LimiterSettings&) = default;
};

} // namespace engine
