/*
 * Places a sound in a lane by comparing its loudness at the two ears. FromPowers turns powers into
 * amplitudes, forms their balance and sets it against boundaries halfway between the lanes' own
 * balances. Both constructors keep the side lanes apart from the middle, because the confidence
 * divides by those distances.
 */
#include "player/LaneEstimator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace earshot {

namespace {
// Closer than this to its neighbour, a lane cannot be told from it by the ears at all.
constexpr float kLeastApart = 0.025f;
} // namespace

LaneEstimator::LaneEstimator(float sideBalance) {
    const float side = std::clamp(sideBalance, 2 * kLeastApart, 1.0f);
    lanes = {-side, 0.0f, side};
}

LaneEstimator::LaneEstimator(Balances b) : lanes(b) {
    assert(b.left < b.middle && b.middle < b.right && "the lanes' balances must run from the left lane to the right");
    // A side lane level with the middle would make a zero divisor in FromPowers, so it is pushed
    // outwards.
    lanes.left = std::min(lanes.left, lanes.middle - kLeastApart);
    lanes.right = std::max(lanes.right, lanes.middle + kLeastApart);
}

float LaneEstimator::SideBalanceForPan(float pan) {
    // Pan 0 gives 45 degrees and balance 0; pan 0.5 gives 67.5 degrees and about 0.41; pan 1 gives
    // 90 degrees and 1.
    const double angle = (std::clamp(pan, 0.0f, 1.0f) + 1.0) * std::numbers::pi / 4;
    const double l = std::cos(angle), r = std::sin(angle);
    return static_cast<float>((r - l) / (r + l));
}

float LaneEstimator::Balance(float l, float r) { return l + r > 0 ? (r - l) / (r + l) : 0.0f; }

LaneEstimator::Estimate LaneEstimator::FromPowers(float left, float right) const {
    Estimate e;
    const float l = std::sqrt(std::max(0.0f, left)), r = std::sqrt(std::max(0.0f, right));
    // Silence keeps the default estimate: middle lane, confidence 0.
    if (l + r <= 0) return e;
    e.balance = Balance(l, r);
    // The boundary between the middle lane and a side lane lies halfway to the side's balance.
    const float toLeft = (lanes.left + lanes.middle) / 2, toRight = (lanes.middle + lanes.right) / 2;
    const float b = e.balance;
    if (b < toLeft) {
        e.lane = Lane::Left;
        // With lanes at -1, 0 and 1, powers 0.49 and 0.01 give balance -0.75, halfway from the
        // boundary at -0.5 to the lane: confidence 0.5.
        e.confidence = std::clamp((toLeft - b) / (toLeft - lanes.left), 0.0f, 1.0f);
    } else if (b > toRight) {
        e.lane = Lane::Right;
        e.confidence = std::clamp((b - toRight) / (lanes.right - toRight), 0.0f, 1.0f);
    } else {
        e.lane = Lane::Middle;
        const float half = b < lanes.middle ? lanes.middle - toLeft : toRight - lanes.middle;
        e.confidence = std::clamp(1 - std::abs(b - lanes.middle) / half, 0.0f, 1.0f);
    }
    return e;
}

} // namespace earshot
