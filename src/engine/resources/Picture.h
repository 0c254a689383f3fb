#pragma once
// A decoded picture: 8-bit RGBA, rows top to bottom, no padding (width * 4 bytes a row).
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes PNG bytes (any colour type and depth; converted to RGBA). Throws std::runtime_error with the
// reason when the bytes are no PNG or the picture is larger than 8192 x 8192.
Picture DecodePng(std::string_view bytes);

} // namespace engine
