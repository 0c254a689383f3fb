#pragma once
// Draws the UI trees over the world: every live graphic in tree order, with the overlay groups'
// opacity and the scroll views' clipping, and then the focus ring around the focused element.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/draw/Color.h"

namespace engine {

class Canvas;
class UiCanvas;
class SceneObject;

class UiRenderer {
public:
    static constexpr Color kFocusRingColor = Color::Rgb(255, 210, 0);
    static constexpr float kFocusRingThickness = 4;
    static constexpr float kFocusRingGap = 3;

    static void Draw(Canvas& canvas, const std::vector<UiCanvas*>& canvases);
    // The ring around the screen reader's focus (else the selected control), when it is shown.
    static void DrawFocusRing(Canvas& canvas);
    // Where the ring would be drawn now; empty when there is none.
    static Rect FocusRingRect();
};

} // namespace engine
