/*
 * Puts one text on both the label and the accessible element, and scrolls to the top at each
 * opening.
 */
#include "ui/menus/CreditsText.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace earshot {

void CreditsText::Awake() {
    if (auto* label = GetComponent<engine::Label>()) label->SetText(text);
    if (auto* e = GetComponent<engine::AccessibleElement>()) e->SetLabel(text);
}

void CreditsText::OnEnable() {
    // Only the nearest enclosing scroll view is moved; without one nothing happens.
    for (auto* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* view = o->GetComponent<engine::ScrollView>()) {
            view->SetVerticalNormalizedPosition(1);
            return;
        }
    }
}

} // namespace earshot
