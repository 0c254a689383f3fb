#include "engine/root/WindowedDriver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/app/QuitSignal.h"
#include "engine/input/InputRouter.h"
#include "engine/root/Platform.h"
#include "engine/scene/World.h"

namespace engine {

long long WindowedDriver::Run() {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    const auto framePeriod = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / kFrameRate));
    const auto minFrame = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / kMaxFps));
    auto last = Clock::now();
    double delta = 1.0 / kFrameRate;
    long long frames = 0;
    // One more frame at once after the synthetic touch settles: the gesture recogniser may report
    // a lifted touch's swipe in the frame after the lift.
    bool settling = false;
    // The first frame counts as a scene's: the first scene is loaded just before it.
    bool loaded = true;
    auto onLoaded = world_.OnSceneLoaded.Add([&loaded](Scene&, LoadMode) { loaded = true; });
    while (true) {
        const auto start = Clock::now();
        world_.RunFrame(delta);
        ++frames;
        if (platform_.CloseRequested() || world_.App().QuitRequested() || QuitSignal::Received()) break;
        const bool hurry = platform_.Input().Synth().ChangesNextStep();
        const bool sceneLoaded = std::exchange(loaded, false);
        if (!hurry && !settling && !sceneLoaded) {
            const auto deadline = start + framePeriod;
            while (true) {
                const auto left = deadline - Clock::now();
                if (left <= Clock::duration::zero()) break;
                if (platform_.WaitForInput(Seconds(left).count())) {
                    const auto early = start + minFrame - Clock::now();
                    if (early > Clock::duration::zero()) std::this_thread::sleep_for(early);
                    break;
                }
                // Less than a millisecond left, which the window's wait cannot time.
                if (left < std::chrono::milliseconds(1)) std::this_thread::sleep_for(left);
            }
        }
        settling = hurry;
        const auto now = Clock::now();
        delta = Seconds(now - last).count();
        last = now;
    }
    world_.OnSceneLoaded.Remove(onLoaded);
    return frames;
}

} // namespace engine
