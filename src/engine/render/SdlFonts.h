#pragma once
// The fonts text is drawn with (SDL2_ttf): DejaVu Sans from the system's fonts (Debian's
// fonts-dejavu-core), or the file named by EARSHOT_FONT. One open font per pixel size. A missing
// font file is logged once; text is then not drawn, and layout falls back to estimates.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFonts {
public:
    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The font at this pixel size, or nullptr when there is no font.
    TTF_Font* Get(float pixelSize);
    bool Available() const { return !path_.empty(); }
    // Width and height of the text block (wrapWidth <= 0: no wrapping).
    Vec2 Measure(std::string_view text, float size, float wrapWidth);

    // Makes TextMetrics measure with these fonts for as long as the returned handle lives.
    static std::shared_ptr<void> InstallAsTextMetrics(std::shared_ptr<SdlFonts> fonts);
    static std::string FindFontFile();

private:
    std::string path_;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, Vec2, std::less<>> measured_;
};

} // namespace engine
