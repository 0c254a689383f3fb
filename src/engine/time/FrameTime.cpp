/*
 * Advances the clocks by one step and announces changes of the time scale.
 */
#include "engine/time/FrameTime.h"

#include <algorithm>
#include <cassert>

namespace engine {

void FrameTime::SetTimeScale(float scale) {
    assert(scale >= 0 && "the time scale cannot be negative; use 0 to pause");
    if (scale == timeScale_) return;
    timeScale_ = scale;
    OnTimeScaleChanged.Invoke(scale);
}

void FrameTime::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    realTime_ += realDelta;
    // A 0.25 s stall at scale 0.5 adds 0.25 to real time but 0.05 to game time.
    unscaledDelta_ = std::min(realDelta, kMaxFrameTime);
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += delta_;
    ++frameCount_;
}

} // namespace engine
