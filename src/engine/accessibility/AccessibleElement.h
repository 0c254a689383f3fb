#pragma once
// Makes a UI element known to the screen reader: what it is called (the accessible label), what it
// is (its role), and where it is (its object's RectTransform). A control on the same object
// (AccessibleControl.h) gives the role, the state and the way to use it; without one the element
// is read as text.
//
// The accessible label is a format with numbered placeholders like a label's text: LabelFormat() is
// the label as configured when the element was created, and SetLabelFormatted fills it. An empty
// label reads the text of a Label on the object (or its first child that has one).
//
// Elements take part in the reading order while they are live (enabled, on an active object).
#include <string>

#include "engine/ui/AccessibleControl.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextFormat.h"

namespace engine {

class AccessibleElement : public ComponentOf<AccessibleElement> {
public:
    AccessibleElement() = default;
    explicit AccessibleElement(std::string label, AccessibleRole role = AccessibleRole::Text)
        : label_(label), format_(std::move(label)), role_(role) {}

    const std::string& Label() const { return label_; }
    void SetLabel(std::string label) { label_ = std::move(label); }
    const std::string& LabelFormat() const { return format_; }
    void SetLabelFormat(std::string format) { format_ = std::move(format); }
    template <class... A> void SetLabelFormatted(const A&... values) { label_ = FormatText(format_, values...); }
    // Said after an unavailable control's place: what makes it usable ("Win The Village Gate to
    // open it."). Empty for none.
    const std::string& UnavailableHint() const { return unavailableHint_; }
    void SetUnavailableHint(std::string hint) { unavailableHint_ = std::move(hint); }

    // The label that is spoken: the accessible label, or the text of the element's Label.
    std::string SpokenLabel() const;
    // The control's role when there is a control, else the configured one.
    AccessibleRole Role() const;
    // A control that is usable; plain text is always "usable" (it can be focused and read).
    bool IsInteractable() const;
    std::string StateText() const;
    AccessibleControl* Control() const;
    Rect ScreenRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string label_;
    std::string format_;
    std::string unavailableHint_;
    AccessibleRole role_ = AccessibleRole::Text;
};

} // namespace engine
