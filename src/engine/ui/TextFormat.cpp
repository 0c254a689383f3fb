/*
 * Fills numbered placeholders by running one scanner twice: the first pass adds up the lengths of
 * the pieces, the second appends them to a string reserved at that size. Both passes must emit the
 * same pieces for the reservation to fit.
 */
#include "engine/ui/TextFormat.h"

#include <cctype>

namespace engine {

namespace {
// Walks the format and hands each piece of the result to `emit`, in order.
template <class Emit> void FillFormat(std::string_view format, std::span<const std::string> values, Emit&& emit) {
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
        // filled.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            emit(std::string_view("{"));
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            emit(std::string_view("}"));
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            // With two values, "{1}" emits the second and i jumps to the closing brace; "{2}",
            // "{}" and "{1" fail here, and their brace goes out as plain text.
            if (digits && j < format.size() && format[j] == '}' && index < values.size()) {
                emit(std::string_view(values[index]));
                i = j;
                continue;
            }
        }
        emit(format.substr(i, 1));
    }
}
} // namespace

std::string FormatTextList(std::string_view format, std::span<const std::string> values) {
    size_t size = 0;
    FillFormat(format, values, [&](std::string_view piece) { size += piece.size(); });
    std::string out;
    out.reserve(size);
    FillFormat(format, values, [&](std::string_view piece) { out += piece; });
    return out;
}

} // namespace engine
