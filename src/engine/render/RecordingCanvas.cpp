/*
 * Stores drawing calls as DrawCall records, so a test can check what was drawn, where and in which
 * colour. The drawing methods all end in Add, which works the current opacity into the colour.
 * Clips are only stacked for the balance count and do not cut the recorded boxes.
 */
#include "engine/render/RecordingCanvas.h"

#include <cassert>

namespace engine {

// Nested opacities multiply: with 0.5 pushed twice, a colour of alpha 0.8 is recorded with 0.2.
void RecordingCanvas::Add(DrawOp op, Rect r, Color c, std::string text, float thickness) {
    float a = 1;
    for (float o : opacity_) a *= o;
    c.a *= a;
    calls_.push_back({op, r, c, std::move(text), thickness});
}

void RecordingCanvas::Clear(Color color) { Add(DrawOp::Clear, {0, 0, float(width_), float(height_)}, color); }
void RecordingCanvas::FillRect(const Rect& r, Color color) { Add(DrawOp::FillRect, r, color); }
void RecordingCanvas::DrawRect(const Rect& r, Color color, float thickness) { Add(DrawOp::DrawRect, r, color, {}, thickness); }
void RecordingCanvas::FillCircle(Vec2 c, float radius, Color color) {
    Add(DrawOp::FillCircle, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color);
}
void RecordingCanvas::DrawCircle(Vec2 c, float radius, Color color, float thickness) {
    Add(DrawOp::DrawCircle, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color, {}, thickness);
}
void RecordingCanvas::DrawLine(Vec2 a, Vec2 b, Color color, float thickness) {
    // Width and height may be negative here: a line from (10, 10) to (4, 30) is kept as 10, 10,
    // -6, 20.
    Add(DrawOp::DrawLine, {a.x, a.y, b.x - a.x, b.y - a.y}, color, {}, thickness);
}
void RecordingCanvas::DrawPicture(const Picture& picture, const Rect& dest, Color tint, const Rect&) {
    Add(DrawOp::DrawPicture, dest, tint);
    // Only the address is kept, so the picture must still exist when a test follows it.
    calls_.back().picture = &picture;
}
void RecordingCanvas::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    Add(DrawOp::DrawText, box, style.color, std::string(text));
}
void RecordingCanvas::PushOpacity(float opacity) { opacity_.push_back(opacity); }
void RecordingCanvas::PopOpacity() {
    assert(!opacity_.empty() && "PopOpacity without a matching PushOpacity");
    opacity_.pop_back();
}
void RecordingCanvas::PushClip(const Rect& r) { clips_.push_back(r); }
void RecordingCanvas::PopClip() {
    assert(!clips_.empty() && "PopClip without a matching PushClip");
    clips_.pop_back();
}

// The whole text must match. The pointer leads into calls_, so recording another call or Reset can
// invalidate it.
const DrawCall* RecordingCanvas::FindText(std::string_view text) const {
    for (auto& c : calls_) {
        if (c.op == DrawOp::DrawText && c.text == text) return &c;
    }
    return nullptr;
}

} // namespace engine
