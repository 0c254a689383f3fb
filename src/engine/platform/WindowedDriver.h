#pragma once
// Runs the world in its window: each frame measures the wall time since the last one, runs
// World::RunFrame with it (the platform's systems pump the window's events, draw and present inside
// the frame), and stops when the window is closed or the game calls Application::Quit. Without
// vertical sync frames are held to at most kMaxFps so an idle menu does not spin a core.
namespace engine {

class Platform;
class World;

class WindowedDriver {
public:
    static constexpr double kMaxFps = 120;

    WindowedDriver(World& world, Platform& platform) : world_(world), platform_(platform) {}
    // Returns the number of frames run.
    long long Run();

private:
    World& world_;
    Platform& platform_;
};

} // namespace engine
