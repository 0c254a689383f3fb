#pragma once
// The clocks of one world. Game code reads these, never the wall clock: the headless driver feeds
// them a fixed step, the windowed one the measured frame time, and nothing else can tell.
#include "engine/events/Event.h"

namespace engine {

class FrameTime {
public:
    // A stall longer than this is cut, so a hitch does not teleport enemies down their lane.
    static constexpr double kMaxFrameTime = 0.1;

    float DeltaTime() const { return static_cast<float>(delta_); }            // scaled, capped
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); } // capped
    double GameTime() const { return gameTime_; }                               // sum of scaled steps
    double RealTime() const { return realTime_; }                               // since start, unscaled
    float TimeScale() const { return timeScale_; }
    // 0 freezes frame-time movement and game-time waits; real-time waits go on.
    void SetTimeScale(float scale);
    long long FrameCount() const { return frameCount_; }
    long long RenderedFrameCount() const { return renderedFrames_; }

    // Raised with the new scale whenever it changes.
    Event<float> OnTimeScaleChanged;

private:
    friend class World;
    void Advance(double realDelta);

    double delta_ = 0, unscaledDelta_ = 0;
    double gameTime_ = 0, realTime_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    long long renderedFrames_ = 0;
};

} // namespace engine
