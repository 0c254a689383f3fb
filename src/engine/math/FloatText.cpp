#include "engine/math/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libc++ before version 14 declares the floating-point to_chars and from_chars deleted.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define EARSHOT_FLOAT_CHARCONV 0
#else
#define EARSHOT_FLOAT_CHARCONV 1
#endif

namespace engine {

size_t FloatText::PortableShortest(char* buf, float f) {
    char text[kMaxChars];
    int length = 0;
    // Nine significant digits always read back as the same float; fewer often do.
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (!std::isfinite(f) || std::strtof(text, nullptr) == f) break;
    }
    // As <charconv> does, the plain form when it is no longer: from 2^24 on a float is a whole
    // number, and the plain form writes all its digits.
    constexpr float kWholeFrom = 16777216.0f;
    if (std::isfinite(f) && std::fabs(f) >= kWholeFrom) {
        char whole[64];
        const int wholeLength = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(f));
        if (wholeLength <= length && wholeLength < static_cast<int>(kMaxChars)) {
            std::memcpy(buf, whole, static_cast<size_t>(wholeLength));
            return static_cast<size_t>(wholeLength);
        }
    }
    std::memcpy(buf, text, static_cast<size_t>(length));
    return static_cast<size_t>(length);
}

std::optional<double> FloatText::PortableParse(std::string_view text) {
    // What from_chars accepts: [-] then digits with at most one point (at least one digit), then an
    // optional exponent; or [-] inf, infinity, nan, nan(...), in any case.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::string_view rest = text.substr(i);
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string word = lower(rest);
    const bool negative = i == 1;
    if (word == "inf" || word == "infinity") return negative ? -HUGE_VAL : HUGE_VAL;
    if (word == "nan" || (word.size() > 4 && word.compare(0, 4, "nan(") == 0 && word.back() == ')')) {
        return negative ? -std::nan("") : std::nan("");
    }
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        i = j;
    }
    if (i != text.size()) return std::nullopt;
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE) return std::nullopt;   // as from_chars: out of range either way
    return value;
}

size_t FloatText::Shortest(char* buf, float f) {
#if EARSHOT_FLOAT_CHARCONV
    const auto res = std::to_chars(buf, buf + kMaxChars, f);
    return static_cast<size_t>(res.ptr - buf);
#else
    return PortableShortest(buf, f);
#endif
}

std::optional<double> FloatText::Parse(std::string_view text) {
#if EARSHOT_FLOAT_CHARCONV
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
#else
    return PortableParse(text);
#endif
}

} // namespace engine
