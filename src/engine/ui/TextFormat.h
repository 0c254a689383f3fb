#pragma once
// Texts with numbered placeholders: "Lives: {0}" filled with 3 gives "Lives: 3". A label's visible
// text and its accessible label are both such formats, captured when the control is created and
// filled with values later. "{{" and "}}" stand for literal braces; a placeholder without a value
// is left as it is, so a missing value shows in the text instead of vanishing.
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string FormatTextList(std::string_view format, const std::vector<std::string>& values);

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
    return FormatTextList(format, std::vector<std::string>{ToText(values)...});
}

} // namespace engine
