/*
 * Runs the world in real time, giving each frame the measured length of the previous round and
 * sleeping when a frame finishes early.
 */
#include "engine/platform/WindowedDriver.h"

#include <chrono>
#include <thread>

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace engine {

long long WindowedDriver::Run() {
    using Clock = std::chrono::steady_clock;
    const auto minFrame = std::chrono::duration<double>(1.0 / kMaxFps);
    auto last = Clock::now();
    // The first frame has nothing measured before it, so it gets a nominal sixtieth of a second.
    double delta = 1.0 / 60;
    long long frames = 0;
    while (true) {
        auto start = Clock::now();
        world_.RunFrame(delta);
        ++frames;
        if (platform_.CloseRequested() || world_.App().QuitRequested()) break;
        auto spent = Clock::now() - start;
        // At 120 frames a second a round lasts about 8.33 ms, so 3 ms of work sleeps about 5.33
        // ms; delta includes that sleep.
        if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
        auto now = Clock::now();
        delta = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    return frames;
}

} // namespace engine
