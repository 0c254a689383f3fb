#pragma once
// The SDL window backend: the game's window (resizable, portrait 540 x 960 by default, F11 for
// full screen), its renderer, and its events turned into the engine's PlatformEvents. The screen
// size (Screen.h) follows the window. Under a display server it uses the system's driver; with
// SDL_VIDEODRIVER=offscreen it runs with none.
#include <memory>
#include <string>
#include <vector>

#include "engine/events/PlatformEvent.h"
#include "engine/render/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlCanvas;
class SdlFonts;

struct WindowOptions {
    std::string title = "Earshot";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // Off by default: the windowed driver paces frames itself and wakes at once for a key, which a
    // present that waits for the display's refresh would hold back by up to a frame.
    bool vsync = false;
};

class SdlWindow : public RenderTarget, public EventSource {
public:
    // nullptr, after logging why, when no window can be opened (no display, no video driver).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Canvas& BeginFrame() override;
    void Present() override;
    bool ReadPixels(Picture& out) override;
    void Poll(std::vector<PlatformEvent>& out) override;
    // Waits until the window has an event or `seconds` have passed; true when one came. The event
    // is kept for the next Poll. Waits of less than a millisecond return false at once.
    bool WaitForEvent(double seconds);

    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }
    // False lets the display sleep as the system decides; true keeps it awake.
    void KeepAwake(bool awake);
    std::shared_ptr<SdlFonts> Fonts() const { return fonts_; }
    const char* DriverName() const;

private:
    SdlWindow() = default;
    void UpdateScreenSize();
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out, int& w, int& h);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlCanvas> canvas_;
    bool fullscreen_ = false;
    bool videoStarted_ = false;
    std::unique_ptr<SDL_Event> waited_;   // the event WaitForEvent took off the queue, when held_
    bool held_ = false;
};

} // namespace engine
