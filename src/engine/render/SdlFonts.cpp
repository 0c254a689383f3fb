/*
 * Finds one font file, opens it at each pixel size asked for, and measures text with it. Get is
 * the gateway for both drawing and measuring, and an empty path_ is the shared sign that no font
 * can be used. Measured sizes are cached by rounded size, rounded wrap width and text.
 */
#include "engine/render/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

namespace {
constexpr size_t kMaxMeasured = 2048;
} // namespace

std::string SdlFonts::FindFontFile() {
    // The override is returned without checking that the file exists; a wrong path shows up when
    // Get tries to open it.
    if (const char* env = std::getenv("EARSHOT_FONT"); env && *env) return env;
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates) {
        std::error_code ec;
        // The error_code overload reports an unreadable path as absent instead of throwing.
        if (std::filesystem::exists(c, ec)) return c;
    }
    return {};
}

SdlFonts::SdlFonts() {
    if (TTF_Init() != 0) {
        Log::Once(LogLevel::Error, std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ").");
        // path_ stays empty here, so Get returns nullptr and Available is false.
        return;
    }
    ttfStarted_ = true;
    path_ = FindFontFile();
    if (path_.empty()) {
        Log::Once(LogLevel::Error,
                  "Text cannot be drawn: DejaVuSans.ttf was not found under /usr/share/fonts (install fonts-dejavu-core "
                  "or set EARSHOT_FONT to a .ttf file).");
    }
}

SdlFonts::~SdlFonts() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* SdlFonts::Get(float pixelSize) {
    if (path_.empty()) return nullptr;
    // Sizes are rounded to whole pixels and at least 4, so 15.6 and 16.2 share the font opened at
    // 16.
    int size = std::max(4, static_cast<int>(std::lround(pixelSize)));
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (!font) {
        Log::Once(LogLevel::Error, "Could not open the font '" + path_ + "': " + TTF_GetError());
        // Clearing the path stops further attempts: later calls return nullptr for every size, and
        // Measure uses estimates.
        path_.clear();
        return nullptr;
    }
    fonts_[size] = font;
    return font;
}

Vec2 SdlFonts::Measure(std::string_view text, float size, float wrapWidth) {
    TTF_Font* font = Get(size);
    if (!font) return TextMetrics::Estimate(text, size, wrapWidth);
    std::string key = std::to_string(std::lround(size)) + "|" + std::to_string(std::lround(wrapWidth)) + "|";
    key += text;
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    Vec2 result;
    std::string s(text);
    if (s.empty()) {
        // Empty text has no width but keeps the height of one line.
        result = {0, static_cast<float>(TTF_FontLineSkip(font))};
    } else if (wrapWidth > 0) {
        // SDL_ttf has no wrapped measure; rendering the block once gives its exact size.
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                               static_cast<Uint32>(std::lround(wrapWidth)))) {
            result = {static_cast<float>(surf->w), static_cast<float>(surf->h)};
            SDL_FreeSurface(surf);
        }
    } else {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        result = {static_cast<float>(w), static_cast<float>(h)};
    }
    // The cache is emptied before the insert, so it never holds more than kMaxMeasured entries.
    if (measured_.size() >= kMaxMeasured) measured_.clear();
    measured_.emplace(std::move(key), result);
    return result;
}

std::shared_ptr<void> SdlFonts::InstallAsTextMetrics(std::shared_ptr<SdlFonts> fonts) {
    if (!fonts || !fonts->Available()) return nullptr;
    // The measurer holds only a weak reference, so installing it does not keep the fonts alive;
    // once they are gone it estimates.
    std::weak_ptr<SdlFonts> weak = fonts;
    TextMetrics::SetMeasurer([weak](std::string_view text, float size, float wrap) {
        if (auto f = weak.lock()) return f->Measure(text, size, wrap);
        return TextMetrics::Estimate(text, size, wrap);
    });
    // The handle holds a null pointer, yet its deleter still runs when the last copy goes. It
    // therefore tests as false even when the installation worked.
    return std::shared_ptr<void>(nullptr, [](void*) { TextMetrics::SetMeasurer(nullptr); });
}

} // namespace engine
