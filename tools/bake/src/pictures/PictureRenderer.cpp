/*
 * Paints a recipe's shapes into an 8-bit RGBA image with smooth edges. Each shape gives a signed
 * distance, negative inside and positive outside, which is turned into a pixel's coverage.
 * Ordinary shapes are painted first, then the optional grey wash, then the overlays, all on one
 * premultiplied float canvas. The last step returns to straight colour and applies the opacity.
 */
#include "pictures/PictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

// Projects the point onto the line and clamps it to the ends. From (0,0) to (10,0), the point
// (13,4) has t = 1.3, clamped to 1, so the distance is 5. A segment of zero length measures to its
// single point.
double segmentDistance(double px, double py, const std::array<double, 2>& a, const std::array<double, 2>& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (a[0] + t * dx), py - (a[1] + t * dy));
}

double polygonDistance(const std::vector<std::array<double, 2>>& pts, double x, double y) {
    double best = 1e9;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        best = std::min(best, segmentDistance(x, y, pts[j], pts[i]));
        // Even-odd test: each edge crossed by a ray to the right flips the state. Comparing both
        // ends with the same strict test counts a shared corner consistently and skips horizontal
        // edges, so the division below never meets zero.
        if ((pts[i][1] > y) != (pts[j][1] > y) &&
            x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside ? -best : best;
}

// Bounding box of a shape in design units, grown by its stroke.
std::array<double, 4> bounds(const Shape& s) {
    double x0, y0, x1, y1;
    switch (s.kind) {
    case Shape::Kind::Circle:
    case Shape::Kind::Arc: {
        const double r = s.radius + (s.kind == Shape::Kind::Arc ? s.width / 2 : 0.0);
        x0 = s.centre[0] - r; x1 = s.centre[0] + r; y0 = s.centre[1] - r; y1 = s.centre[1] + r;
        break;
    }
    case Shape::Kind::Ellipse: {
        // The larger radius is used on both axes, so the box holds the ellipse at any rotation.
        const double r = std::max(s.radii[0], s.radii[1]);
        x0 = s.centre[0] - r; x1 = s.centre[0] + r; y0 = s.centre[1] - r; y1 = s.centre[1] + r;
        break;
    }
    case Shape::Kind::Rect:
        x0 = s.min[0]; y0 = s.min[1]; x1 = s.max[0]; y1 = s.max[1];
        break;
    // Polygons, stars and lines are bounded by their points. The extreme starting values let the
    // first point set all four sides.
    default: {
        x0 = y0 = 1e9;
        x1 = y1 = -1e9;
        for (const auto& p : s.points) {
            x0 = std::min(x0, p[0]); y0 = std::min(y0, p[1]);
            x1 = std::max(x1, p[0]); y1 = std::max(y1, p[1]);
        }
        if (s.kind == Shape::Kind::Line) { x0 -= s.width; y0 -= s.width; x1 += s.width; y1 += s.width; }
    }
    }
    // A stroke reaches only half its width beyond the outline; the rest is margin for the soft
    // edge.
    const double grow = s.strokeWidth + 1.0;
    return {x0 - grow, y0 - grow, x1 + grow, y1 + grow};
}

}  // namespace

double PictureRenderer::distance(const Shape& s, double x, double y) {
    switch (s.kind) {
    case Shape::Kind::Circle:
        return std::hypot(x - s.centre[0], y - s.centre[1]) - s.radius;
    case Shape::Kind::Ellipse: {
        // Turns the point back by the rotation, so the test below can work along the ellipse's own
        // axes.
        const double a = -s.rotation * kDegrees;
        const double dx = x - s.centre[0], dy = y - s.centre[1];
        const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
        // k is 1 on the outline, so the result is exactly zero there and an estimate elsewhere.
        // With radii 20 and 10, a point 30 along the long axis gives k = 1.5 and a distance of 5.
        const double k = std::hypot(u / s.radii[0], v / s.radii[1]);
        return (k - 1.0) * std::min(s.radii[0], s.radii[1]);
    }
    case Shape::Kind::Rect: {
        const double cx = (s.min[0] + s.max[0]) / 2, cy = (s.min[1] + s.max[1]) / 2;
        // The rectangle is shrunk by the corner radius, and subtracting that radius at the end
        // grows it back with rounded corners. For (10,10) to (50,30) with corner 5, the point
        // (55,20) has qx = 10 and qy = -5, giving 10 - 5 = 5.
        const double hx = (s.max[0] - s.min[0]) / 2 - s.corner, hy = (s.max[1] - s.min[1]) / 2 - s.corner;
        const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - s.corner;
    }
    case Shape::Kind::Polygon:
    case Shape::Kind::Star:
        return polygonDistance(s.points, x, y);
    case Shape::Kind::Line:
        return segmentDistance(x, y, s.points[0], s.points[1]) - s.width / 2;
    case Shape::Kind::Arc: {
        // Swapping the arguments and negating y puts zero at the top and lets angles grow
        // clockwise.
        double angle = std::atan2(x - s.centre[0], -(y - s.centre[1])) / kDegrees;
        if (angle < 0) angle += 360.0;
        double from = std::fmod(s.from, 360.0), to = s.to;
        if (from < 0) from += 360.0;
        // Only the sweep from start to end counts, limited to a full turn, so "to" must exceed
        // "from". An arc across the top is written 300 to 420, not 300 to 60, which would have no
        // sweep.
        to = from + std::clamp(s.to - s.from, 0.0, 360.0);
        // The second test catches sweeps past 360: for 300 to 420, an angle of 30 matches as 390.
        const bool within = (angle >= from && angle <= to) || (angle + 360.0 >= from && angle + 360.0 <= to);
        if (within) return std::fabs(std::hypot(x - s.centre[0], y - s.centre[1]) - s.radius) - s.width / 2;
        auto end = [&](double deg) -> std::array<double, 2> {
            return {s.centre[0] + s.radius * std::sin(deg * kDegrees), s.centre[1] - s.radius * std::cos(deg * kDegrees)};
        };
        const auto a = end(from), b = end(to);
        // Beyond the sweep the nearer end point counts, which gives the arc round caps.
        return std::min(std::hypot(x - a[0], y - a[1]), std::hypot(x - b[0], y - b[1])) - s.width / 2;
    }
    }
    return 1e9;
}

std::vector<std::uint8_t> PictureRenderer::render(const PictureRecipe& recipe, int& width, int& height) {
    width = height = recipe.size;
    const double unit = 100.0 / recipe.size;  // design units per pixel
    // Premultiplied colour, painted shape over shape.
    std::vector<float> canvas(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < canvas.size(); i += 4)
        for (int c = 0; c < 4; ++c) canvas[i + c] = c < 3 ? recipe.background[c] * recipe.background[3] : recipe.background[3];
    // Source-over blending on premultiplied colour. Opaque red at half coverage on a clear pixel
    // stores 0.5 red and 0.5 alpha, which the final division turns back into full red.
    auto paint = [&](std::size_t px, const Colour& colour, double coverage) {
        const float a = float(coverage) * colour[3];
        for (int c = 0; c < 3; ++c) canvas[px + c] = colour[c] * a + canvas[px + c] * (1.0f - a);
        canvas[px + 3] = a + canvas[px + 3] * (1.0f - a);
    };
    auto paintShape = [&](const Shape& shape) {
        const auto box = bounds(shape);
        // Clamping to the canvas keeps shapes that reach past the edge from indexing outside it.
        const int x0 = std::max(0, int(box[0] / unit)), y0 = std::max(0, int(box[1] / unit));
        const int x1 = std::min(width - 1, int(box[2] / unit) + 1), y1 = std::min(height - 1, int(box[3] / unit) + 1);
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                // Sampled at the pixel's centre, converted to design units.
                const double d = distance(shape, (px + 0.5) * unit, (py + 0.5) * unit);
                const std::size_t at = (std::size_t(py) * width + px) * 4;
                if (shape.filled) {
                    // The edge is one pixel wide: coverage is 0.5 when the outline passes through
                    // the centre, 1 from half a pixel inside and 0 from half a pixel outside.
                    const double cover = std::clamp(0.5 - d / unit, 0.0, 1.0);
                    if (cover > 0.0) paint(at, shape.fill, cover);
                }
                if (shape.stroked) {
                    // The stroke is a band centred on the outline. Painted after the fill, it
                    // covers the fill's outer rim.
                    const double cover = std::clamp(0.5 - (std::fabs(d) - shape.strokeWidth / 2) / unit, 0.0, 1.0);
                    if (cover > 0.0) paint(at, shape.stroke, cover);
                }
            }
    };
    for (const Shape& shape : recipe.shapes)
        if (!shape.overlay) paintShape(shape);
    if (recipe.greyscale) {
        for (std::size_t i = 0; i < canvas.size(); i += 4) {
            const float a = canvas[i + 3];
            if (a <= 0.0f) continue;
            // Dividing by alpha recovers the straight colour before weighing it. The grey then
            // runs from 0.35 for black to 0.75 for white and is premultiplied again, with alpha
            // unchanged.
            const float luma = (0.2126f * canvas[i] + 0.7152f * canvas[i + 1] + 0.0722f * canvas[i + 2]) / a;
            const float grey = 0.35f + 0.4f * luma;  // washed out, so it reads as unavailable
            for (int c = 0; c < 3; ++c) canvas[i + c] = grey * a;
        }
    }
    for (const Shape& shape : recipe.shapes)
        if (shape.overlay) paintShape(shape);
    std::vector<std::uint8_t> out(canvas.size());
    for (std::size_t i = 0; i < canvas.size(); i += 4) {
        const float a = canvas[i + 3] * float(recipe.opacity);
        float rgb[3];
        // Divides by the canvas alpha, before opacity, so opacity fades a pixel without darkening
        // it. Clear pixels become black instead of dividing by zero.
        for (int c = 0; c < 3; ++c) rgb[c] = canvas[i + 3] > 0.0f ? canvas[i + c] / canvas[i + 3] : 0.0f;
        for (int c = 0; c < 3; ++c) out[i + c] = std::uint8_t(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
        out[i + 3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

}  // namespace bake
