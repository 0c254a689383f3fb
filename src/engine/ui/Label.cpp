/*
 * Draws and measures the current text; the format is only stored here.
 */
#include "engine/ui/Label.h"

#include "engine/ui/TextMetrics.h"

namespace engine {

// text_ is declared before format_, so the copy is made before the move empties the argument.
Label::Label(std::string text, float size, TextAlign align) : text_(text), format_(std::move(text)) {
    raycastTarget_ = false;
    style_.size = size;
    style_.align = align;
}

float Label::PreferredHeight(float width) const {
    // Width 0 turns wrapping off.
    return TextMetrics::Measure(text_, style_.size, style_.wrap ? width : 0).y;
}

void Label::DrawUi(Canvas& canvas, const Rect& rect) {
    if (text_.empty()) return;
    TextStyle s = style_;
    s.color = Color{s.color.r * color_.r, s.color.g * color_.g, s.color.b * color_.b, s.color.a * color_.a};
    canvas.DrawText(text_, rect, s);
}

} // namespace engine
