/*
 * Trims strings by erasing from each end in place, and keeps a label's shown and accessible text
 * equal.
 */
#include "ui/menus/TextHelpers.h"

#include <algorithm>
#include <cctype>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Label.h"

namespace earshot {

std::string TrimText(std::string s) {
    // The unsigned char parameter matters: std::isspace is undefined for negative char values,
    // such as UTF-8 bytes where char is signed.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

void SetTextAndLabel(engine::Label* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    if (auto* e = label->GetComponent<engine::AccessibleElement>()) e->SetLabel(text);
}

} // namespace earshot
