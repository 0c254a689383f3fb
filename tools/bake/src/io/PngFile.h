#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace bake {

// Writes 8-bit RGBA pictures through libpng (temporary file renamed into place).
class PngFile {
public:
    // `rgba` holds width*height*4 bytes, rows top to bottom. Throws std::runtime_error on failure.
    static void write(const std::filesystem::path& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
    // Reads any PNG as 8-bit RGBA; used by the tests to look at what was baked.
    static std::vector<std::uint8_t> read(const std::filesystem::path& path, int& width, int& height);
};

}  // namespace bake
