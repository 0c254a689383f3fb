#pragma once
// Small text chores the menu pages share.
#include <string>

namespace engine {
class Label;
}

namespace earshot {

// White space removed at both ends.
std::string TrimText(std::string text);
// The label shows the text and the screen reader reads the same (its accessible label).
void SetTextAndLabel(engine::Label* label, const std::string& text);

} // namespace earshot
