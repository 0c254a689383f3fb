/*
 * Expands the format in a single left-to-right pass; inserted values are not scanned again, so
 * braces inside them stay literal.
 */
#include "engine/ui/TextFormat.h"

#include <cctype>

namespace engine {

std::string FormatTextList(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" becomes "{0}" and takes no
        // value.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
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
            if (digits && j < format.size() && format[j] == '}' && index < values.size()) {
                out += values[index];
                // Lands on the closing brace, which the loop's increment then skips.
                i = j;
                continue;
            }
        }
        // A malformed or unfilled placeholder also ends here: its brace is copied, and later
        // passes copy the rest.
        out.push_back(c);
    }
    return out;
}

} // namespace engine
