#pragma once
#include <functional>
#include <string>

namespace engine {

enum class ScreenSleep { NeverSleep, SystemSetting };

// Services of the running program that the game may ask for.
class Application {
public:
    // The build's version text.
    const std::string& Version() const { return version_; }
    void SetVersion(std::string v) { version_ = std::move(v); }
    // Development mode (--dev): stands for running inside the authoring tools.
    bool IsDevMode() const { return devMode_; }
    void SetDevMode(bool dev) { devMode_ = dev; }
    // Headless runs have no window and no devices.
    bool IsHeadless() const { return headless_; }
    void SetHeadless(bool headless) { headless_ = headless; }

    // Asks the driver to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Keeps the display awake while the game runs; the window backend applies it.
    void SetScreenSleep(ScreenSleep mode);
    ScreenSleep GetScreenSleep() const { return sleep_; }
    std::function<void(ScreenSleep)> onScreenSleepChanged;

private:
    std::string version_ = EARSHOT_VERSION;
    bool devMode_ = false;
    bool headless_ = false;
    bool quitRequested_ = false;
    ScreenSleep sleep_ = ScreenSleep::SystemSetting;
};

} // namespace engine
