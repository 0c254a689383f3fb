/*
 * Each enabling starts a routine that awaits the helper's delayed read-all, waits for it to end,
 * then searches the reader's order for the first usable control inside this overlay.
 */
#include "ui/menus/ReadOnShow.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "ui/menus/ScreenReaderHelper.h"

namespace earshot {

void ReadOnShow::OnEnable() { StartRoutine(ReadThenFocusFirstControl()); }

// The walk up the parents starts at the object itself, so the overlay's own object counts as
// within.
bool ReadOnShow::Within(const engine::SceneObject& object) const {
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &Object()) return true;
    }
    return false;
}

engine::Routine ReadOnShow::ReadThenFocusFirstControl() {
    co_await ScreenReaderHelper::ReadFromTop(delay);
    engine::ScreenReader* reader = engine::ScreenReader::Current();
    if (!reader) co_return;
    co_await engine::WaitWhile([reader] { return reader->IsReadingAll(); });
    // Only a read-all that ran to the end moves the focus back; a player who navigated meanwhile
    // keeps the focus where they put it.
    const auto& order = reader->ElementsInOrder();
    // Focus on the last element is the sign of a finished read-all: with elements A, B, C, focus
    // on B ends the routine here.
    if (order.empty() || reader->FocusedElement() != order.back()) co_return;
    for (engine::AccessibleElement* element : order) {
        const auto role = element->Role();
        const bool control = role == engine::AccessibleRole::Button || role == engine::AccessibleRole::Toggle ||
                             role == engine::AccessibleRole::Slider;
        // An element outside this overlay is passed over even when it comes earlier in the order.
        if (!control || !element->IsInteractable() || !Within(element->Object())) continue;
        reader->PlaceFocusQuietly(*element);
        co_return;
    }
}

} // namespace earshot
