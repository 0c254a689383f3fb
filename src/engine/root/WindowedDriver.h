#pragma once
// Runs the world in its window: each frame measures the wall time since the last one, runs
// World::RunFrame with it (the platform's systems pump the window's events, draw and present inside
// the frame), and stops when the window is closed or the game calls Application::Quit.
//
// Frames come kFrameRate times a second, but the driver waits for the next one by waiting for the
// window's events: a key or a touch wakes it and is handled in a frame that starts at once, not at
// the next display refresh. A key's swipe plays over three frames (press, move, lift); those run
// back to back, so the gesture is complete, and its sound queued, a few milliseconds after the key.
// Frames never come closer than 1 / kMaxFps while events keep arriving (a moving mouse).
//
// A frame that loaded a scene is followed at once by the next, so a scene's first sounds and words
// are not a frame's wait late: at launch the first scene loads in the first frame and the splash in
// the second, and the splash speaks in the third, all within a few milliseconds.
namespace engine {

class Platform;
class World;

class WindowedDriver {
public:
    static constexpr double kFrameRate = 60;
    static constexpr double kMaxFps = 500;

    WindowedDriver(World& world, Platform& platform) : world_(world), platform_(platform) {}
    // Returns the number of frames run.
    long long Run();

private:
    World& world_;
    Platform& platform_;
};

} // namespace engine
