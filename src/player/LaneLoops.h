#pragma once
// The loop a lane sound carries, by lane: the plain loop, and the marked ones the side lanes play
// while lane marks are on (Preferences::LaneMarks). A side lane's mark (baked into its clip: the
// left lane lower with a slow throb, the right higher with a quick flutter) tells the lane apart
// without stereo; the middle lane keeps the plain loop. A missing mark leaves the plain loop.
#include <memory>

#include "core/Lane.h"

namespace engine {
class AudioClip;
}

namespace earshot {

struct LaneLoops {
    using Clip = std::shared_ptr<const engine::AudioClip>;

    Clip plain, left, right;

    // The loop to play on `lane`.
    const Clip& For(Lane lane, bool marked) const {
        if (marked && lane == Lane::Left && left) return left;
        if (marked && lane == Lane::Right && right) return right;
        return plain;
    }
    // Whether `clip` is one of these loops (a source playing something else is left alone).
    bool Holds(const Clip& clip) const { return clip && (clip == plain || clip == left || clip == right); }
};

} // namespace earshot
