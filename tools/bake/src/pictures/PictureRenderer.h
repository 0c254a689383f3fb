#pragma once
#include <cstdint>
#include <vector>

#include "pictures/PictureRecipe.h"

namespace bake {

// Paints a picture recipe with anti-aliased edges (from each shape's signed distance) into
// 8-bit RGBA.
class PictureRenderer {
public:
    static std::vector<std::uint8_t> render(const PictureRecipe& recipe, int& width, int& height);

    // Signed distance from a point to the shape's outline in design units (negative inside).
    static double distance(const Shape& shape, double x, double y);
};

}  // namespace bake
