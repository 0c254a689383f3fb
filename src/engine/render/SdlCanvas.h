#pragma once
// The canvas over an SDL renderer (the window's, or a software one over an off-screen surface).
// Texts and pictures become textures cached by content, so a menu that draws the same labels every
// frame renders each text once.
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlFonts;

class SdlCanvas : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    int Width() const override;
    int Height() const override;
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

    // Forgets the opacity and clip stacks; called at the start of each frame.
    void ResetState();

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    float Alpha() const;
    void SetColor(Color c);
    void Triangles(const std::vector<Vec2>& points, const std::vector<int>& indices, Color c);
    void ApplyClip();
    void TrimCaches();

    SDL_Renderer* renderer_;
    std::shared_ptr<SdlFonts> fonts_;
    std::vector<float> opacity_;
    std::vector<Rect> clips_;
    std::map<std::string, TextTexture, std::less<>> texts_;
    std::map<std::uint64_t, SDL_Texture*> pictures_;
    std::set<std::uint64_t> opaquePictures_;   // pictures_ whose every pixel is opaque
};

} // namespace engine
