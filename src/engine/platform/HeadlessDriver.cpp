/*
 * Runs world frames in a loop until a quit request, a limit or the caller's callback ends it.
 */
#include "engine/platform/HeadlessDriver.h"

#include "engine/app/QuitSignal.h"
#include "engine/scene/World.h"

namespace engine {

long long HeadlessDriver::Run(const HeadlessLimits& limits, const std::function<bool()>& stop) {
    long long frames = 0;
    const double start = world_.Time().RealTime();
    while (!world_.App().QuitRequested() && !QuitSignal::Received()) {
        // A negative limit means none; zero runs no frame.
        if (limits.maxFrames >= 0 && frames >= limits.maxFrames) break;
        // A small epsilon so that 60 steps of 1/60 make one second, not 61.
        if (limits.maxSeconds >= 0 && world_.Time().RealTime() - start >= limits.maxSeconds - 1e-9) break;
        world_.RunFrame(limits.frameTime);
        ++frames;
        // Asked after the frame is counted, so stopping at once returns 1.
        if (stop && stop()) break;
    }
    return frames;
}

// Ignores quit requests and limits.
void HeadlessDriver::Step(int frames, double frameTime) {
    for (int i = 0; i < frames; ++i) world_.RunFrame(frameTime);
}

} // namespace engine
