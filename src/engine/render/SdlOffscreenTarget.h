#pragma once
// An off-screen picture drawn by SDL's software renderer: screenshots of headless runs. Needs no
// window, no display and no video driver.
#include <memory>

#include "engine/render/RenderTarget.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlCanvas;

class SdlOffscreenTarget : public RenderTarget {
public:
    // nullptr, after logging, when SDL cannot make the surface.
    static std::unique_ptr<SdlOffscreenTarget> Create(int width, int height);
    ~SdlOffscreenTarget() override;

    Canvas& BeginFrame() override;
    void Present() override {}
    bool ReadPixels(Picture& out) override;

private:
    SdlOffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

} // namespace engine
