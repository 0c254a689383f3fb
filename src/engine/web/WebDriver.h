#pragma once
// Runs the world in the page: the browser calls one frame at each display refresh
// (emscripten_set_main_loop), and the driver returns to it in between, so nothing ever waits. Each
// frame runs World::RunFrame with the wall time since the last one, as the windowed driver does.
// When the game quits, the loop stops and `onQuit` is called once.
#include <functional>

namespace engine {

class World;

class WebDriver {
public:
    // The longest frame time handed to the world: a tab in the background gets no frames, and the
    // first one back should not leap ahead by minutes.
    static constexpr double kMaxDelta = 0.25;

    WebDriver(World& world, std::function<void()> onQuit);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;
    // Starts the loop and returns to the browser at once; the driver must live as long as it runs.
    void Start();
    // Runs a frame now, between two of the display's (the page calls it when a touch or a key has
    // come in), so what the input starts is heard without waiting for the next refresh.
    static void RunNow();

private:
    static void Frame(void* self);
    void RunOne();

    World& world_;
    std::function<void()> onQuit_;
    double lastMs_ = 0;
    bool stopped_ = false;
    static WebDriver* current_;
};

} // namespace engine
