#pragma once
#include <optional>
#include <string_view>

namespace engine {

// A colour with components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Parses "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" (case-insensitive). Anything else gives nothing.
std::optional<Color> ParseHtmlColor(std::string_view text);

} // namespace engine
