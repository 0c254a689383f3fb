#pragma once
// The small 2D drawing interface that world renderers and the UI draw through. Coordinates are
// screen pixels, origin at the top-left, y growing downward. Backends: SdlCanvas (a window or an
// off-screen target) and RecordingCanvas (tests: keeps every call).
//
// Opacity and clipping are stacks: PushOpacity multiplies with what is already pushed, PushClip
// intersects. Every Push must be matched by a Pop before the frame ends.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/draw/Color.h"
#include "engine/draw/Projection.h"

namespace engine {

class Picture;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24;                  // pixels (the font's em height)
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    bool wrap = true;                 // wrap at the box's width; otherwise one line, clipped by nothing
    bool centerVertically = true;     // centre the text block in the box; otherwise top-aligned
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& r, Color color) = 0;
    // An outline drawn inside the rectangle's edge.
    virtual void DrawRect(const Rect& r, Color color, float thickness = 1) = 0;
    virtual void FillCircle(Vec2 center, float radius, Color color) = 0;
    virtual void DrawCircle(Vec2 center, float radius, Color color, float thickness = 1) = 0;
    virtual void DrawLine(Vec2 a, Vec2 b, Color color, float thickness = 1) = 0;
    // Stretches the picture over dest; tint multiplies its colours. source (in picture pixels) picks a
    // part of it; an empty source means the whole picture.
    virtual void DrawPicture(const Picture& picture, const Rect& dest, Color tint = {1, 1, 1, 1},
                             const Rect& source = {}) = 0;
    // Draws UTF-8 text inside the box.
    virtual void DrawText(std::string_view text, const Rect& box, const TextStyle& style) = 0;

    virtual void PushOpacity(float opacity) = 0;
    virtual void PopOpacity() = 0;
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;

    // How world positions map to this canvas for the frame being drawn (set from the camera).
    const Projection& View() const { return view_; }
    void SetView(const Projection& view) { view_ = view; }

private:
    Projection view_;
};

} // namespace engine
