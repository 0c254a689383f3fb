/*
 * Reads a picture's JSON into a PictureRecipe. Each entry of "shapes" goes through readShape,
 * which reads the fields of all kinds with their defaults and then checks what the shape's own
 * kind needs. The list keeps the JSON's order, which is the painting order. Values that depend on
 * others, such as a star's outline, are worked out here, and an error inside a shape is passed on
 * with the shape's index.
 */
#include "pictures/PictureRecipe.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bake {

// Takes two hex digits per channel and scales them to 0..1: "#ff8000" gives 1, 0.502, 0. With six
// digits the loop runs three times and alpha keeps its starting value of 1; with eight it runs a
// fourth time and sets alpha.
Colour PictureRecipe::parseColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::runtime_error("colour '" + text + "' must be #rrggbb or #rrggbbaa");
    Colour c{0, 0, 0, 1};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const std::string byte = text.substr(1 + 2 * i, 2);
        std::size_t used = 0;
        const int v = std::stoi(byte, &used, 16);
        // std::stoi stops quietly at the first character it cannot use, so "1g" would pass as 1.
        // Comparing the number of characters read catches that.
        if (used != 2) throw std::runtime_error("colour '" + text + "' has a digit that is not hexadecimal");
        c[i] = float(v) / 255.0f;
    }
    return c;
}

namespace {

std::array<double, 2> point(const nlohmann::json& j) {
    return {j.at(0).get<double>(), j.at(1).get<double>()};
}

Shape readShape(const nlohmann::json& j) {
    Shape s;
    const std::string type = j.at("type").get<std::string>();
    if (type == "circle") s.kind = Shape::Kind::Circle;
    else if (type == "ellipse") s.kind = Shape::Kind::Ellipse;
    else if (type == "rect") s.kind = Shape::Kind::Rect;
    else if (type == "polygon") s.kind = Shape::Kind::Polygon;
    else if (type == "star") s.kind = Shape::Kind::Star;
    else if (type == "line") s.kind = Shape::Kind::Line;
    else if (type == "arc") s.kind = Shape::Kind::Arc;
    else throw std::runtime_error("unknown shape '" + type + "' (circle, ellipse, rect, polygon, star, line, arc)");
    if (j.contains("centre")) s.centre = point(j.at("centre"));
    s.radius = j.value("radius", s.radius);
    // The default follows the outer radius, so the radius must be read first: a radius of 20 gives
    // 9.
    s.innerRadius = j.value("inner", s.radius * 0.45);
    if (j.contains("radii")) s.radii = point(j.at("radii"));
    if (j.contains("min")) s.min = point(j.at("min"));
    if (j.contains("max")) s.max = point(j.at("max"));
    s.corner = j.value("corner", 0.0);
    if (j.contains("points"))
        for (const auto& p : j.at("points")) s.points.push_back(point(p));
    // "from" and "to" are points for a line but angles for an arc, so the kind decides how they
    // are read. For a line they replace any "points" read above.
    if (j.contains("from") && s.kind == Shape::Kind::Line) s.points = {point(j.at("from")), point(j.at("to"))};
    s.spikes = j.value("spikes", 5);
    s.rotation = j.value("rotation", 0.0);
    if (s.kind == Shape::Kind::Arc) {
        s.from = j.value("from", 0.0);
        s.to = j.value("to", 360.0);
    }
    s.width = j.value("width", s.width);
    // The presence of the colour field is the switch, so a shape with only a "stroke" ends up
    // unfilled although the struct starts out filled.
    s.filled = j.contains("fill");
    if (s.filled) s.fill = PictureRecipe::parseColour(j.at("fill").get<std::string>());
    s.stroked = j.contains("stroke");
    if (s.stroked) {
        s.stroke = PictureRecipe::parseColour(j.at("stroke").get<std::string>());
        s.strokeWidth = j.value("strokeWidth", 2.0);
    }
    // The colour is stored in fill, and filled is forced on so that the fill-or-stroke check at
    // the end accepts these kinds. Without "colour" they keep a given "fill", or else the default
    // white.
    if (s.kind == Shape::Kind::Line || s.kind == Shape::Kind::Arc) {
        // Lines and arcs are drawn in their "colour"; they have no inside to fill.
        if (j.contains("colour")) s.fill = PictureRecipe::parseColour(j.at("colour").get<std::string>());
        s.filled = true;
        if (s.kind == Shape::Kind::Line && s.points.size() < 2) throw std::runtime_error("a line needs from and to");
    }
    if (s.kind == Shape::Kind::Polygon && s.points.size() < 3) throw std::runtime_error("a polygon needs 3 points");
    if (s.kind == Shape::Kind::Star) {
        // Stars become polygons: outer and inner points in turn, the first pointing up.
        for (int i = 0; i < 2 * s.spikes; ++i) {
            const double r = i % 2 == 0 ? s.radius : s.innerRadius;
            // Steps through 2 * spikes points evenly: five spikes give ten points 36 degrees
            // apart. With no rotation, i = 0 gives angle 0 and the point (cx, cy - radius), which
            // is the top because y runs down; rising angles then go clockwise.
            const double a = (s.rotation + 180.0 * i / s.spikes) * std::numbers::pi / 180.0;
            s.points.push_back({s.centre[0] + r * std::sin(a), s.centre[1] - r * std::cos(a)});
        }
    }
    s.overlay = j.value("overlay", false);
    if (!s.filled && !s.stroked) throw std::runtime_error("a " + type + " needs a fill or a stroke");
    return s;
}

}  // namespace

PictureRecipe PictureRecipe::fromJson(const std::string& name, const nlohmann::json& j) {
    PictureRecipe p;
    p.name = name;
    try {
        p.size = j.value("size", 256);
        if (j.contains("background")) p.background = parseColour(j.at("background").get<std::string>());
        p.greyscale = j.value("greyscale", false);
        p.opacity = j.value("opacity", 1.0);
        int index = 0;
        for (const auto& shape : j.at("shapes")) {
            try {
                p.shapes.push_back(readShape(shape));
            } catch (const std::exception& e) {
                // Catches colour errors as well as JSON errors, so both name the shape, counted
                // from 0.
                throw std::runtime_error("shape " + std::to_string(index) + ": " + e.what());
            }
            ++index;
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (p.size < 8 || p.size > 2048) throw std::runtime_error("size must lie between 8 and 2048 pixels");
    return p;
}

}  // namespace bake
