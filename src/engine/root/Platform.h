#pragma once
// The platform services of one run, made once at start after the World and registered with it:
// the touch list, the screen reader and its voice, the UI event system, the input routing, drawing,
// and (unless headless) the window. Game code reaches them through Platform::Get() or each
// service's own Get() (ScreenReader::Get(), TouchScreen::Get(), UiEventSystem::Get()).
//
//   engine::World world;
//   engine::Platform platform(world, options);      // after the world, so it goes first
//   engine::WindowedDriver(world, platform).Run();  // or the headless driver
//
// Tests: engine::Platform platform(world, engine::PlatformOptions::ForTests());
#include <memory>
#include <string>

#include "engine/root/SpeechBackendFactory.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

class GamepadSource;
class InputRouter;
class RenderSystem;
class ScreenReader;
class SpeechAudioSink;
class TouchScreen;
class UiEventSystem;
class World;

// Whether game pads are read: Auto reads them in a windowed run only (a headless run has no
// devices); On reads them headless too (tests that plug in virtual pads).
enum class PadChoice { Auto, On, Off };

struct PlatformOptions {
    bool headless = false;
    PadChoice pads = PadChoice::Auto;
    bool screenReaderOn = true;
    SpeechChoice speech = SpeechChoice::Auto;
    // Where espeak-ng speaks; by default an AudioSource in the audio engine's Voice group.
    SpeechAudioSink* speechSink = nullptr;
    WindowOptions window;

    static PlatformOptions ForTests() {
        PlatformOptions o;
        o.headless = true;
        o.speech = SpeechChoice::Recording;
        return o;
    }
};

class Platform {
public:
    Platform(World& world, PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& Get();
    static Platform* Current();

    World& GetWorld() { return world_; }
    TouchScreen& Touches() { return *touches_; }
    ScreenReader& Reader() { return *reader_; }
    UiEventSystem& Ui() { return *ui_; }
    InputRouter& Input() { return *input_; }
    RenderSystem& Render() { return *render_; }
    // The game pads, or nullptr (not asked for, or SDL's controller layer did not start).
    GamepadSource* Pads() { return pads_.get(); }
    // The window, or nullptr (headless, or no window could be opened).
    SdlWindow* Window() { return window_.get(); }

    // --screenshot FILE.png AT_SECONDS (real seconds since start).
    void RequestScreenshot(std::string path, double atSeconds);
    void ToggleFullscreen();
    // The window's close button was pressed.
    bool CloseRequested() const { return closeRequested_; }
    // Waits until the window has an event (true) or `seconds` have passed (false). Without a
    // window it sleeps the whole time.
    bool WaitForInput(double seconds);

private:
    World& world_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SpeechAudioSink> ownSink_;
    std::unique_ptr<ScreenReader> reader_;
    std::unique_ptr<TouchScreen> touches_;
    std::unique_ptr<UiEventSystem> ui_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<GamepadSource> pads_;
    std::unique_ptr<RenderSystem> render_;
    std::shared_ptr<void> textMetrics_;
    bool closeRequested_ = false;
    Platform* previous_ = nullptr;
};

} // namespace engine
