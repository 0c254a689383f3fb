#pragma once
// PNG bytes to a picture the UI can draw.
#include <string_view>

#include "engine/draw/Picture.h"

namespace engine {

// Decodes PNG bytes (any colour type and depth; converted to RGBA). Throws std::runtime_error with the
// reason when the bytes are no PNG or the picture is larger than 8192 x 8192.
Picture DecodePng(std::string_view bytes);

} // namespace engine
