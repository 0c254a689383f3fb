#pragma once
// Draws each frame (frame step 9): the main camera's background, the world's renderers, the UI and
// the focus ring. With a window it draws and presents every frame; headless it draws nothing,
// except into an off-screen target when a screenshot is due (--screenshot FILE.png AT_SECONDS).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/System.h"

namespace engine {

class Picture;

class RenderSystem : public System {
public:
    using TargetFactory = std::function<std::unique_ptr<RenderTarget>(int width, int height)>;

    // window may be null (headless); it must outlive the system.
    explicit RenderSystem(RenderTarget* window = nullptr);
    void SetWindow(RenderTarget* window) { window_ = window; }
    // Where headless screenshots are drawn; the SDL off-screen target unless set.
    void SetOffscreenFactory(TargetFactory factory) { offscreen_ = std::move(factory); }

    // Saves the first frame whose real time reaches atSeconds as a PNG file.
    void RequestScreenshot(std::string path, double atSeconds);
    bool ScreenshotPending() const { return pending_.has_value(); }
    // Raised after each screenshot with its path and whether it was written.
    Event<const std::string&, bool> OnScreenshot;

    // Draws the current state into a picture of the screen's size (the window's frame when there is
    // a window, else an off-screen target). False, after logging, when no target could be made.
    bool CaptureFrame(World& world, Picture& out);

    // Draws a whole frame into any canvas (tests use a RecordingCanvas).
    static void DrawFrame(World& world, Canvas& canvas);

    bool Draw(World& world) override;
    // Asked before each window frame; true leaves that frame undrawn. The platform says so while a
    // key's swipe plays: its frames run back to back and the next one draws, so drawing this one
    // would only delay the swipe's sound by a frame's drawing time.
    void SetSkipFrame(std::function<bool()> skip) { skip_ = std::move(skip); }

private:
    struct Pending {
        std::string path;
        double at;
    };
    void Save(const Picture& picture);

    RenderTarget* window_;
    std::function<bool()> skip_;
    TargetFactory offscreen_;
    std::optional<Pending> pending_;
};

} // namespace engine
