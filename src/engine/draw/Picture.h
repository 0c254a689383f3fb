#pragma once
// A picture in memory: 8-bit RGBA pixels, rows top to bottom. Pictures are made by our own tools
// (PNG files under assets/) or drawn by code; screenshots come back as pictures too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/Color.h"

namespace engine {

class Picture {
public:
    Picture() : serial_(NextSerial()) {}
    Picture(int width, int height, Color fill = {0, 0, 0, 0});
    Picture(const Picture& other) : width_(other.width_), height_(other.height_), pixels_(other.pixels_), serial_(NextSerial()) {}
    Picture& operator=(const Picture& other);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // width * height * 4 bytes, R G B A.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
    Color At(int x, int y) const;
    void Set(int x, int y, Color c);

    // Identifies these pixels for texture caches; a copy gets a new serial.
    std::uint64_t Serial() const { return serial_; }

    // Reads a PNG file. Throws std::runtime_error naming the file and the problem.
    static Picture LoadPng(const std::string& path);
    // Writes a PNG file; returns false (after logging what failed and where) when it cannot.
    bool SavePng(const std::string& path) const;

private:
    static std::uint64_t NextSerial();
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t serial_;
};

} // namespace engine
