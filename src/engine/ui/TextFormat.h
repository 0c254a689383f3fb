#pragma once
// Texts with numbered placeholders: "Lives: {0}" filled with 3 gives "Lives: 3". A label's visible
// text and its accessible label are both such formats, captured when the control is created and
// filled with values later. "{{" and "}}" stand for literal braces; a placeholder without a value
// is left as it is, so a missing value shows in the text instead of vanishing.
#include <array>
#include <concepts>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The text is sized before it is built, so a short one (a HUD read-out set every frame) stays in
// the string itself and allocates nothing.
std::string FormatTextList(std::string_view format, std::span<const std::string> values);

inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s; }
template <std::integral T> std::string ToText(T v) { return std::to_string(v); }
template <std::floating_point T> std::string ToText(T v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

template <class... A> std::string FormatText(std::string_view format, const A&... values) {
    const std::array<std::string, sizeof...(A)> texts{ToText(values)...};
    return FormatTextList(format, texts);
}

} // namespace engine
