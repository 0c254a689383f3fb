#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bake {

using Colour = std::array<float, 4>;  // straight (not premultiplied) RGBA, 0..1

// One shape of a picture, in a 100 x 100 design space (x to the right, y down).
struct Shape {
    enum class Kind { Circle, Ellipse, Rect, Polygon, Star, Line, Arc };
    Kind kind = Kind::Circle;
    std::array<double, 2> centre{50, 50};
    double radius = 10;                  // circle, arc; star outer
    double innerRadius = 5;              // star
    std::array<double, 2> radii{10, 10}; // ellipse
    std::array<double, 2> min{0, 0}, max{0, 0};  // rect
    double corner = 0;                   // rect corner radius
    std::vector<std::array<double, 2>> points;   // polygon; line uses the first two
    int spikes = 5;                      // star
    double rotation = 0;                 // degrees (ellipse, star)
    double from = 0, to = 360;           // arc, degrees clockwise from the top
    double width = 2;                    // line and arc thickness
    bool filled = true;
    Colour fill{1, 1, 1, 1};
    bool stroked = false;
    Colour stroke{0, 0, 0, 1};
    double strokeWidth = 0;
    bool overlay = false;  // painted after the picture is washed out, so it keeps its colour
};

// A picture drawn by code: shapes painted in order over a background.
struct PictureRecipe {
    std::string name;
    int size = 256;          // pixels on each side
    Colour background{0, 0, 0, 0};
    std::vector<Shape> shapes;
    bool greyscale = false;  // for the "disabled" variants
    double opacity = 1.0;

    static Colour parseColour(const std::string& text);
    static PictureRecipe fromJson(const std::string& name, const nlohmann::json& j);
};

}  // namespace bake
