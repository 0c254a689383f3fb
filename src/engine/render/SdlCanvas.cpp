/*
 * Draws canvas calls through an SDL renderer: shapes as rectangles and coloured triangles,
 * pictures and texts as textures. Opacity and clip are stacks, with opacity multiplied into the
 * alpha of each draw and the top clip set on the renderer. Textures are kept between frames,
 * pictures by serial number and texts by size, wrap width, alignment and wording, until TrimCaches
 * empties a full cache. The renderer must outlive the canvas, whose destructor frees those
 * textures.
 */
#include "engine/render/SdlCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/draw/Picture.h"
#include "engine/render/SdlFonts.h"

namespace engine {

namespace {
constexpr size_t kMaxTexts = 512;
constexpr size_t kMaxPictures = 256;
constexpr float kPi = 3.14159265f;

// Clamps, then rounds to the nearest step: 0.5 gives 128, and 1.7 gives 255 instead of wrapping
// round.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
// One segment for every two pixels of radius, within limits: radius 20 gives 16, 100 gives 50 and
// 300 gives 96.
int Segments(float radius) { return std::clamp(static_cast<int>(radius / 2), 16, 96); }
} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts) : renderer_(renderer), fonts_(std::move(fonts)) {
    // Without blending SDL would write filled shapes at full strength, whatever their alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : pictures_) SDL_DestroyTexture(t);
}

int SdlCanvas::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlCanvas::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Two pushes of 0.5 give 0.25; with nothing pushed the result is 1.
float SdlCanvas::Alpha() const {
    float a = 1;
    for (float o : opacity_) a *= o;
    return a;
}

void SdlCanvas::SetColor(Color c) { SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * Alpha())); }

void SdlCanvas::ResetState() {
    opacity_.clear();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Uses a fixed alpha of 255 and ignores the opacity stack, so the frame starts out opaque. The
// clip in force is put back afterwards.
void SdlCanvas::Clear(Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderClear(renderer_);
    ApplyClip();
}

void SdlCanvas::FillRect(const Rect& r, Color color) {
    if (r.Empty()) return;
    SetColor(color);
    SDL_FRect f = ToSdl(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void SdlCanvas::DrawRect(const Rect& r, Color color, float t) {
    if (r.Empty()) return;
    // The border cannot be thicker than half the box: a 10 x 4 box asked for 3 gets 2. Its sides
    // then have no height left, and FillRect drops them.
    t = std::min({t, r.w / 2, r.h / 2});
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.Bottom() - t, r.w, t}, color);
    // The sides run between the top and bottom strips, not over them, or a see-through border
    // would show darker corners where two fills overlap.
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    FillRect({r.Right() - t, r.y + t, t, r.h - 2 * t}, color);
}

// Each three indices name the corners of one triangle in points. There is no texture, so the
// vertex colour alone fills it and the texture coordinates stay at zero.
void SdlCanvas::Triangles(const std::vector<Vec2>& points, const std::vector<int>& indices, Color c) {
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * Alpha())};
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (auto& p : points) verts.push_back({{p.x, p.y}, col, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlCanvas::FillCircle(Vec2 c, float radius, Color color) {
    if (radius <= 0) return;
    int n = Segments(radius);
    std::vector<Vec2> pts{c};
    std::vector<int> idx;
    // Runs to n inclusive so that the last rim point falls on the first and closes the circle. The
    // centre has index 0 and rim point i has index i + 1, so the first triangle is 0, 1, 2.
    for (int i = 0; i <= n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    Triangles(pts, idx, color);
}

void SdlCanvas::DrawCircle(Vec2 c, float radius, Color color, float thickness) {
    if (radius <= 0) return;
    // The ring grows inward from the radius; a thickness of the radius or more leaves no hole.
    float inner = std::max(0.0f, radius - thickness);
    int n = Segments(radius);
    std::vector<Vec2> pts;
    std::vector<int> idx;
    for (int i = 0; i <= n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        pts.push_back({c.x + inner * std::cos(a), c.y + inner * std::sin(a)});
        if (i > 0) {
            // Points come in pairs, outer then inner. For i = 1 the pairs are 0, 1 and 2, 3, and
            // the triangles 0, 1, 2 and 1, 3, 2 fill the piece between them.
            int o = 2 * (i - 1);
            idx.insert(idx.end(), {o, o + 1, o + 2, o + 1, o + 3, o + 2});
        }
    }
    Triangles(pts, idx, color);
}

void SdlCanvas::DrawLine(Vec2 a, Vec2 b, Color color, float thickness) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0) return;
    // This is the line's direction turned by a right angle and scaled to half the thickness. From
    // (0, 0) to (10, 0) with thickness 2 it is (0, 1), so the line covers y from -1 to 1.
    Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
    Triangles({a + n, b + n, b - n, a - n}, {0, 1, 2, 0, 2, 3}, color);
}

void SdlCanvas::DrawPicture(const Picture& picture, const Rect& dest, Color tint, const Rect& source) {
    if (picture.Empty() || dest.Empty()) return;
    SDL_Texture* tex = nullptr;
    // The pixels are uploaded once for each serial number; later draws reuse the texture.
    if (auto it = pictures_.find(picture.Serial()); it != pictures_.end()) {
        tex = it->second;
    } else {
        // Trimming comes before the new texture is made, so it cannot destroy the one about to be
        // drawn.
        TrimCaches();
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.Width(), picture.Height());
        if (!tex) return;
        SDL_UpdateTexture(tex, nullptr, picture.Pixels().data(), picture.Width() * 4);
        pictures_[picture.Serial()] = tex;
        bool opaque = true;
        const auto& px = picture.Pixels();
        // Alpha is the fourth byte of each pixel, hence the start at 3 and steps of 4. The scan
        // stops at the first pixel that is not fully opaque, and its result is kept with the
        // cached texture.
        for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
        if (opaque) opaquePictures_.insert(picture.Serial());
    }
    const Uint8 alpha = Byte(tint.a * Alpha());
    // A picture with no see-through pixel, drawn at full opacity, is copied without blending: the
    // software renderer then draws a full-screen backdrop several times faster.
    const bool copy = alpha == 255 && opaquePictures_.count(picture.Serial()) > 0;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_FRect d = ToSdl(dest);
    // An empty source stands for the whole picture.
    if (source.Empty()) {
        SDL_RenderCopyF(renderer_, tex, nullptr, &d);
    } else {
        SDL_Rect s{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(std::lround(source.w)),
                   static_cast<int>(std::lround(source.h))};
        SDL_RenderCopyF(renderer_, tex, &s, &d);
    }
}

void SdlCanvas::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty() || !fonts_) return;
    TTF_Font* font = fonts_->Get(style.size);
    if (!font) return;
    // Zero marks text that is not wrapped, so a wrapped text in a very narrow box gets a width of
    // at least 1 to stay distinct.
    int wrap = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    // The wording goes last, so a "|" inside it cannot be mistaken for a separator. Colour and
    // opacity are left out because they are applied at each draw, which lets one texture serve a
    // text that fades or changes colour.
    std::string key = std::to_string(std::lround(style.size)) + "|" + std::to_string(wrap) + "|" +
                      std::to_string(static_cast<int>(style.align)) + "|";
    key += text;
    TextTexture tt;
    if (auto it = texts_.find(key); it != texts_.end()) {
        tt = it->second;
    } else {
        TrimCaches();
        std::string s(text);
        // Rendered in white because the colour set below multiplies the texture: white takes on
        // any colour exactly.
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surf = nullptr;
        if (wrap > 0) {
            TTF_SetFontWrappedAlign(font, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                          : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                            : TTF_WRAPPED_ALIGN_LEFT);
            surf = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(wrap));
        } else {
            surf = TTF_RenderUTF8_Blended(font, s.c_str(), white);
        }
        if (!surf) return;
        tt.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        tt.w = surf->w;
        tt.h = surf->h;
        SDL_FreeSurface(surf);
        if (!tt.texture) return;
        SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
        texts_.emplace(std::move(key), tt);
    }
    float x = box.x;
    // A text 80 wide centred in a box 200 wide starts 60 in; one wider than the box sticks out
    // equally on both sides.
    if (style.align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(tt.w)) / 2;
    else if (style.align == TextAlign::Right) x = box.Right() - static_cast<float>(tt.w);
    float y = style.centerVertically ? box.y + (box.h - static_cast<float>(tt.h)) / 2 : box.y;
    SDL_SetTextureColorMod(tt.texture, Byte(style.color.r), Byte(style.color.g), Byte(style.color.b));
    SDL_SetTextureAlphaMod(tt.texture, Byte(style.color.a * Alpha()));
    // Whole pixel positions keep the letters from being smeared across neighbouring pixels.
    SDL_FRect d{std::round(x), std::round(y), static_cast<float>(tt.w), static_cast<float>(tt.h)};
    SDL_RenderCopyF(renderer_, tt.texture, nullptr, &d);
}

// A full cache is emptied as a whole: with 512 texts stored, the next new one destroys them all,
// and those still in use are rendered again when next drawn. Texture pointers taken from a cache
// earlier are not valid after this call.
void SdlCanvas::TrimCaches() {
    if (texts_.size() >= kMaxTexts) {
        for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
        texts_.clear();
    }
    if (pictures_.size() >= kMaxPictures) {
        for (auto& [k, t] : pictures_) SDL_DestroyTexture(t);
        pictures_.clear();
        opaquePictures_.clear();
    }
}

void SdlCanvas::PushOpacity(float opacity) { opacity_.push_back(std::clamp(opacity, 0.0f, 1.0f)); }

void SdlCanvas::PopOpacity() {
    assert(!opacity_.empty() && "PopOpacity without a matching PushOpacity");
    // The assert is gone in builds with NDEBUG, where this test keeps an extra pop from touching
    // an empty vector.
    if (!opacity_.empty()) opacity_.pop_back();
}

void SdlCanvas::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.w)),
               static_cast<int>(std::ceil(r.h))};
    SDL_RenderSetClipRect(renderer_, &c);
}

void SdlCanvas::PushClip(const Rect& r) {
    // Each entry is already cut to the one below it, so an inner clip can never show more than the
    // outer one, and ApplyClip needs only the top.
    clips_.push_back(clips_.empty() ? r : clips_.back().Intersect(r));
    ApplyClip();
}

void SdlCanvas::PopClip() {
    assert(!clips_.empty() && "PopClip without a matching PushClip");
    if (!clips_.empty()) clips_.pop_back();
    // Brings back the enclosing clip, or lifts clipping when none is left.
    ApplyClip();
}

} // namespace engine
