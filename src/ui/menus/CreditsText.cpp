/*
 * Splits the credits into non-blank lines and, on opening, scrolls the enclosing view to its top.
 */
#include "ui/menus/CreditsText.h"

#include "engine/ui/ScrollView.h"

namespace earshot {

std::vector<std::string> CreditsText::Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The end itself is a valid start, for an empty last line; the step past it ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") != std::string_view::npos) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

void CreditsText::OnEnable() {
    // The nearest scroll view at or above this object is used.
    for (auto* o = &Object(); o; o = o->Parent()) {
        if (auto* view = o->GetComponent<engine::ScrollView>()) {
            view->SetVerticalNormalizedPosition(1);
            return;
        }
    }
}

} // namespace earshot
