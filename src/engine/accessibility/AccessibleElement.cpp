/*
 * Answers the screen reader's questions about one UI element by looking up components at each
 * call, so a control added or removed later is noticed at once. A control on the same object
 * decides role, usability and state, and the configured role or a plain default stands in without
 * one. Enabling and disabling enter the element in the current ScreenReader and take it out again.
 */
#include "engine/accessibility/AccessibleElement.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const char* RoleWord(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Button: return "button";
    case AccessibleRole::Toggle: return "switch";
    case AccessibleRole::Slider: return "slider";
    case AccessibleRole::Image: return "image";
    case AccessibleRole::Text:
    case AccessibleRole::Container: return "";
    }
    return "";
}

// The configured label wins, then a Label on this object, then the first active direct child with
// a Label on it or below it.
std::string AccessibleElement::SpokenLabel() const {
    if (!label_.empty()) return label_;
    if (auto* l = GetComponent<engine::Label>()) return l->Text();
    for (auto* child : Object().Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* l = child->GetComponentInChildren<engine::Label>()) return l->Text();
    }
    return {};
}

AccessibleControl* AccessibleElement::Control() const { return GetComponent<AccessibleControl>(); }

AccessibleRole AccessibleElement::Role() const {
    if (auto* c = Control()) return c->AccessibleRoleOf();
    return role_;
}

bool AccessibleElement::IsInteractable() const {
    if (auto* c = Control()) return c->IsInteractable();
    return true;
}

std::string AccessibleElement::StateText() const {
    if (auto* c = Control()) return c->StateText();
    return {};
}

Rect AccessibleElement::ScreenRect() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->ScreenRect();
    return {};
}

void AccessibleElement::OnEnable() {
    if (auto* reader = ScreenReader::Current()) reader->Register(*this);
}

void AccessibleElement::OnDisable() {
    if (auto* reader = ScreenReader::Current()) reader->Unregister(*this);
}

} // namespace engine
