/*
 * Draws the world once a frame into the window, if there is one, and writes a requested screenshot
 * along the way. Window frames and off-screen pictures both go through DrawFrame, so they show the
 * same things. A request waits in pending_ until the world's real time reaches it, and is used up
 * whether or not the picture could be taken.
 */
#include "engine/render/RenderSystem.h"

#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/draw/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlOffscreenTarget.h"
#include "engine/scene/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/render/UiRenderer.h"

namespace engine {

RenderSystem::RenderSystem(RenderTarget* window) : window_(window) {
    offscreen_ = [](int w, int h) { return SdlOffscreenTarget::Create(w, h); };
}

// There is one slot, so a new request replaces one still waiting.
void RenderSystem::RequestScreenshot(std::string path, double atSeconds) { pending_ = Pending{std::move(path), atSeconds}; }

void RenderSystem::DrawFrame(World& world, Canvas& canvas) {
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    Camera* camera = Camera::Main(world);
    // Without a live camera the screen turns black and the world's renderers are left out, but the
    // UI is still drawn.
    canvas.Clear(camera ? camera->BackgroundColor() : Color{0, 0, 0, 1});
    if (camera) {
        canvas.SetView(camera->MakeProjection(w, h));
        for (auto* r : Renderer::LiveInOrder(world)) {
            if (camera->SeesLayer(r->Layer())) r->Draw(canvas);
        }
    }
    UiRenderer::Draw(canvas, UiCanvas::Live(&world));
    UiRenderer::DrawFocusRing(canvas);
}

void RenderSystem::Save(const Picture& picture) {
    // The path is copied first because the reset destroys the original. With the request already
    // cleared, a listener may ask for the next screenshot from inside the event.
    std::string path = pending_->path;
    pending_.reset();
    bool ok = picture.SavePng(path);
    if (ok) Log::Info("Screenshot written to '" + path + "'.");
    OnScreenshot.Invoke(path, ok);
}

bool RenderSystem::CaptureFrame(World& world, Picture& out) {
    if (window_) {
        // Draws over the window's current frame without presenting it.
        Canvas& c = window_->BeginFrame();
        DrawFrame(world, c);
        return window_->ReadPixels(out);
    }
    auto target = offscreen_ ? offscreen_(Screen::Width(), Screen::Height()) : nullptr;
    if (!target) {
        Log::Once(LogLevel::Error, "No off-screen target could be made, so no screenshot can be taken.");
        return false;
    }
    DrawFrame(world, target->BeginFrame());
    return target->ReadPixels(out);
}

bool RenderSystem::Draw(World& world) {
    bool due = pending_ && world.Time().RealTime() >= pending_->at;
    if (window_) {
        // A due screenshot overrules the wish to skip, since it needs a drawn frame to read.
        if (!due && skip_ && skip_()) return false;
        Canvas& c = window_->BeginFrame();
        DrawFrame(world, c);
        // The pixels are read before Present, after which SDL no longer guarantees them.
        if (due) {
            Picture shot;
            if (window_->ReadPixels(shot)) Save(shot);
            else {
                OnScreenshot.Invoke(pending_->path, false);
                pending_.reset();
            }
        }
        window_->Present();
        return true;
    }
    if (due) {
        Picture shot;
        if (CaptureFrame(world, shot)) Save(shot);
        else {
            OnScreenshot.Invoke(pending_->path, false);
            pending_.reset();
        }
    }
    return false;
}

} // namespace engine
