#pragma once
// Something frames are drawn into: the window, or an off-screen picture for a screenshot.
#include "engine/draw/Canvas.h"

namespace engine {

class Picture;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // The canvas to draw this frame into, sized to the target.
    virtual Canvas& BeginFrame() = 0;
    // Shows the frame (a window) or does nothing (off-screen).
    virtual void Present() = 0;
    // The pixels drawn so far this frame; false (after logging) when they cannot be read.
    virtual bool ReadPixels(Picture& out) = 0;
};

} // namespace engine
