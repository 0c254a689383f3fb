/*
 * Fills in the version once at start, for the eye and for the screen reader separately; either
 * part is skipped when its component is absent.
 */
#include "ui/menus/VersionText.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/scene/World.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/Label.h"

namespace earshot {

void VersionText::Start() {
    const auto& app = GetWorld().App();
    const std::string& version = app.Version();
    if (auto* label = GetComponent<engine::Label>()) {
        label->SetFormatted(version);
        // Added after formatting, so "v{0}" with 1.2 shows "v1.2 (editor)".
        if (app.IsDevMode()) label->SetText(label->Text() + " (editor)");
    }
    if (auto* e = GetComponent<engine::AccessibleElement>()) e->SetLabel(engine::FormatText(spokenFormat, version));
}

} // namespace earshot
