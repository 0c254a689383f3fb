/*
 * Holds pixels as packed RGBA bytes, converting to and from float colours one pixel at a time, and
 * moves whole pictures to and from PNG files through libpng's simplified API. Construction and
 * copying draw serials from one shared counter.
 */
#include "engine/draw/Picture.h"

#include <png.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Clamps first, because a float outside the byte range can't be cast reliably; adding half then
// rounds to nearest, so 0.5 becomes 128.
std::uint8_t ToByte(float v) {
    if (v <= 0) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
} // namespace

Picture::Picture(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4), serial_(NextSerial()) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
}

Picture& Picture::operator=(const Picture& other) {
    // Self-assignment leaves the pixels as they were, so the serial stays too.
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        serial_ = NextSerial();
    }
    return *this;
}

std::uint64_t Picture::NextSerial() {
    // Atomic, so pictures made on different threads still get different serials; counting starts
    // at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Color Picture::At(int x, int y) const {
    // Outside the picture this gives the default Color, which is opaque black, not transparent.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Four bytes a pixel, row by row: in a picture 10 wide, (3, 2) starts at byte 92.
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::Rgb(p[0], p[1], p[2], p[3]);
}

void Picture::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Picture Picture::LoadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This step reads only the header, which gives the size needed to allocate the pixels before
    // decoding.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error("Could not read picture '" + path + "': " + image.message);
    }
    // Asks libpng to convert whatever the file holds to four 8-bit channels, matching the buffer's
    // width * height * 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture pic(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pic.pixels_.data(), 0, nullptr)) {
        std::string msg = image.message;
        png_image_free(&image);
        throw std::runtime_error("Could not decode picture '" + path + "': " + msg);
    }
    return pic;
}

bool Picture::SavePng(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride means tightly packed rows, which is how pixels_ is laid out.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        Log::Error("Could not write picture '" + path + "': " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace engine
