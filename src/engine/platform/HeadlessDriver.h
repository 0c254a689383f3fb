#pragma once
// Runs a world without a window or devices, stepping a fixed frame time as fast as the machine
// allows. The game cannot tell this from the windowed driver: both call World::RunFrame.
#include <functional>

namespace engine {

class World;

struct HeadlessLimits {
    double frameTime = 1.0 / 60.0;
    long long maxFrames = -1;      // < 0: no limit
    double maxSeconds = -1;        // real (simulated) seconds; < 0: no limit
};

class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world) : world_(world) {}
    // Runs until a limit is reached, Application::Quit is asked for, or stop() returns true
    // (checked after each frame). Returns the number of frames run.
    long long Run(const HeadlessLimits& limits, const std::function<bool()>& stop = {});
    // Runs exactly n frames.
    void Step(int frames = 1, double frameTime = 1.0 / 60.0);

private:
    World& world_;
};

} // namespace engine
