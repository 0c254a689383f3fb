/*
 * Judges a sound's lane from its powers at the two ears: the square roots give amplitudes, and
 * their balance is compared with half of side.
 */
#include "player/LaneEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace earshot {

// The floor of 0.05 keeps half above zero in FromPowers, which divides by it.
LaneEstimator::LaneEstimator(float sideBalance) : side(std::clamp(sideBalance, 0.05f, 1.0f)) {}

float LaneEstimator::SideBalanceForPan(float pan) {
    const double angle = (std::clamp(pan, 0.0f, 1.0f) + 1.0) * std::numbers::pi / 4;
    const double l = std::cos(angle), r = std::sin(angle);
    return static_cast<float>((r - l) / (r + l));
}

LaneEstimator::Estimate LaneEstimator::FromPowers(float left, float right) const {
    Estimate e;
    const float l = std::sqrt(std::max(0.0f, left)), r = std::sqrt(std::max(0.0f, right));
    if (l + r <= 0) return e;
    e.balance = (r - l) / (r + l);
    // The boundary between the middle lane and a side lane lies halfway to the side's balance.
    const float half = side / 2;
    const float x = std::abs(e.balance);
    // With side 1, powers 1 and 0.25 give amplitudes 1 and 0.5 and balance -1/3, so Middle with
    // confidence 1/3.
    if (x < half) {
        e.lane = Lane::Middle;
        e.confidence = 1 - x / half;
    } else {
        e.lane = e.balance < 0 ? Lane::Left : Lane::Right;
        e.confidence = std::clamp((x - half) / half, 0.0f, 1.0f);
    }
    return e;
}

} // namespace earshot
