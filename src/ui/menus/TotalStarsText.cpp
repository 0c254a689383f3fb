/*
 * Reads both counts once at Start and passes them, earned first, to whichever of the label and
 * accessible element this object has; a missing one is skipped.
 */
#include "ui/menus/TotalStarsText.h"

#include "content/Preferences.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Label.h"

namespace earshot {

void TotalStarsText::Start() {
    const int current = preferences->GetCurrentStarCount();
    const int maximum = preferences->GetMaximumStarCount();
    if (auto* label = GetComponent<engine::Label>()) label->SetFormatted(current, maximum);
    if (auto* element = GetComponent<engine::AccessibleElement>()) element->SetLabelFormatted(current, maximum);
}

} // namespace earshot
