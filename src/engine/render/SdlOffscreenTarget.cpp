/*
 * Draws frames into a memory surface through SDL's software renderer and copies the result out as
 * a picture. Create builds the surface, the renderer and the canvas in that order, each needing
 * the one before. A caller then draws on the canvas that BeginFrame returns and calls ReadPixels.
 */
#include "engine/render/SdlOffscreenTarget.h"

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/draw/Picture.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/SdlFonts.h"

namespace engine {

std::unique_ptr<SdlOffscreenTarget> SdlOffscreenTarget::Create(int width, int height) {
    std::unique_ptr<SdlOffscreenTarget> t(new SdlOffscreenTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) {
        Log::Error(std::string("Could not make an off-screen picture: ") + SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        Log::Error(std::string("Could not make an off-screen renderer: ") + SDL_GetError());
        return nullptr;
    }
    t->canvas_ = std::make_unique<SdlCanvas>(t->renderer_, std::make_shared<SdlFonts>());
    return t;
}

SdlOffscreenTarget::~SdlOffscreenTarget() {
    // The canvas goes first because its cached textures belong to the renderer, which in turn
    // draws into the surface.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Canvas& SdlOffscreenTarget::BeginFrame() {
    canvas_->ResetState();
    return *canvas_;
}

bool SdlOffscreenTarget::ReadPixels(Picture& out) {
    // Filled locally first, so a failed read leaves out unchanged.
    Picture pic(surface_->w, surface_->h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pic.MutablePixels().data(), surface_->w * 4) != 0) {
        Log::Error(std::string("Could not read the off-screen picture: ") + SDL_GetError());
        return false;
    }
    out = std::move(pic);
    return true;
}

} // namespace engine
