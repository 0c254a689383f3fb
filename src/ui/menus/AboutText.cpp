/*
 * Joins the about texts into one string for the label and another for the screen reader, both set
 * once in Awake. Each opening of the page then refits and scrolls it, unless the reader is on.
 */
#include "ui/menus/AboutText.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace earshot {

namespace {
void SetBoth(const engine::Component& c, const std::string& shown, const std::string& spoken) {
    if (auto* label = c.GetComponent<engine::Label>()) label->SetText(shown);
    if (auto* e = c.GetComponent<engine::AccessibleElement>()) e->SetLabel(spoken);
}
// Searches from the parent upward and stops at the nearest scroll view; position 1 is the top.
void ScrollToTop(const engine::Component& c) {
    for (auto* o = c.Object().Parent(); o; o = o->Parent()) {
        if (auto* view = o->GetComponent<engine::ScrollView>()) {
            view->SetVerticalNormalizedPosition(1);
            return;
        }
    }
}
} // namespace

// The last text gets its line feeds too, while a single text stays unchanged.
std::string AboutText::Shown(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t;
        if (texts.size() > 1) out += std::string(LINE_FEEDS_BETWEEN, '\n');
    }
    return out;
}

// Nothing is put between the texts: "One." and "Two." give "One.Two."
std::string AboutText::Spoken(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += t;
    return out;
}

void AboutText::Awake() { SetBoth(*this, Shown(texts), Spoken(texts)); }

void AboutText::OnEnable() {
    auto* reader = engine::ScreenReader::Current();
    if (reader && reader->IsEnabled()) return;   // the reader keeps its own place
    // Fitted before scrolling, so that the position is applied to the content's final size.
    if (auto* fitter = GetComponentInParent<engine::ContentSizeFitter>()) fitter->FitNow();
    ScrollToTop(*this);
}

} // namespace earshot
