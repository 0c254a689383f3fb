#pragma once
// The low-vision look laid over UI built in the normal look (the menu's pages, the overlays of a
// run): every text white and half as large again, every dark plain panel or dim solid black, so
// each letter stands on black or on a control's own dark colour, and each box grown to hold its
// larger text. A row of a stacked list grows in place (the list lays it out again); a box placed by
// hand pushes down the boxes below it that it now reaches, a list or a column keeping its bottom,
// and one at the bottom of its parent grows upward.
//
// Pictures keep their colours, and the controls keep theirs: white text stands out from each of
// them by well over 7:1. A picture shown alone on the black ground (a hat) can be drawn as its
// white silhouette instead, which stands out from black whatever its colours.
#include <memory>

#include "engine/draw/Color.h"

namespace engine {
class Picture;
class SceneObject;
} // namespace engine

namespace earshot {

class HighContrastLook {
public:
    static constexpr engine::Color TEXT{1, 1, 1, 1};
    static constexpr engine::Color GROUND{0, 0, 0, 1};
    // A plain fill darker than this (relative luminance) is a panel or a dim, and becomes black.
    static constexpr double DARK_FILL = 0.2;

    // Applies the look to root and everything under it, shown or hidden.
    static void Apply(engine::SceneObject& root, float textScale);
    // The picture's shape in the look's text colour, its edges' transparency kept; nullptr for none.
    static std::shared_ptr<const engine::Picture> Silhouette(const std::shared_ptr<const engine::Picture>& picture);
};

} // namespace earshot
