/*
 * Has the screen reader say the page's title and line each time the page is enabled.
 */
#include "ui/menus/MenuPage.h"

#include "engine/accessibility/ScreenReader.h"

namespace earshot {

std::string MenuPage::SpokenTitle() const {
    if (settings.line.empty()) return settings.title;
    std::string text = settings.title;
    // "Hats" gets a full stop before the line; "Hats." does not get a second one.
    if (!text.empty() && text.back() != '.') text += '.';
    return text + " " + settings.line;
}

void MenuPage::OnEnable() {
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(SpokenTitle());
}

} // namespace earshot
