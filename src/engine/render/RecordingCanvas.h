#pragma once
// A canvas that draws nothing and keeps every call, for tests of what is drawn where.
#include <string>
#include <vector>

#include "engine/draw/Canvas.h"

namespace engine {

enum class DrawOp { Clear, FillRect, DrawRect, FillCircle, DrawCircle, DrawLine, DrawPicture, DrawText };

struct DrawCall {
    DrawOp op;
    Rect rect;            // the box (circles: their bounding box; lines: from a to b as x,y,w,h = a, b-a)
    Color color;          // with the opacity at the time of the call applied to alpha
    std::string text;     // DrawText only
    float thickness = 0;
    const Picture* picture = nullptr;   // DrawPicture only
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(int width = 540, int height = 960) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear(Color color) override;
    void FillRect(const Rect& r, Color color) override;
    void DrawRect(const Rect& r, Color color, float thickness) override;
    void FillCircle(Vec2 center, float radius, Color color) override;
    void DrawCircle(Vec2 center, float radius, Color color, float thickness) override;
    void DrawLine(Vec2 a, Vec2 b, Color color, float thickness) override;
    void DrawPicture(const Picture& picture, const Rect& dest, Color tint, const Rect& source) override;
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
    void PushOpacity(float opacity) override;
    void PopOpacity() override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    void Reset() { calls_.clear(); }
    // The first call that drew this text, or nullptr.
    const DrawCall* FindText(std::string_view text) const;
    size_t OpenPushes() const { return opacity_.size() + clips_.size(); }

private:
    void Add(DrawOp op, Rect r, Color c, std::string text = {}, float thickness = 0);
    int width_, height_;
    std::vector<DrawCall> calls_;
    std::vector<float> opacity_;
    std::vector<Rect> clips_;
};

} // namespace engine
