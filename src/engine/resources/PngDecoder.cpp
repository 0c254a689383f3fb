// The one file that speaks to libpng.
#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/draw/Picture.h"
#include "engine/resources/PngDecoder.h"

namespace engine {
namespace {
// Larger pictures are certainly not the game's own; refusing them keeps a bad file from asking
// for gigabytes.
constexpr png_uint_32 kMaxSide = 8192;
} // namespace

Picture DecodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("not a readable PNG (" + why + ")");
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        throw std::runtime_error("the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                 " pixels; at most 8192 x 8192 is accepted");
    }
    image.format = PNG_FORMAT_RGBA;
    Picture out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.MutablePixels().data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("the PNG data is damaged (" + why + ")");
    }
    return out;
}

} // namespace engine
