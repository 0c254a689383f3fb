/*
 * Two routines drive the current screen reader, and two local helpers choose a control for it.
 * ReadFromTop starts a reading after its delay; FocusAfterReading waits a reading out and then
 * moves the focus. They share nothing but the reader, so FocusAfterReading belongs after a reading
 * has begun: with none running it has nothing to wait for.
 */
#include "ui/menus/ScreenReaderHelper.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"

namespace earshot {

namespace {
// The walk starts at the object itself, so a root counts as within itself.
bool Within(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}
bool UsableControl(const engine::AccessibleElement& element) {
    const auto role = element.Role();
    const bool control = role == engine::AccessibleRole::Button || role == engine::AccessibleRole::Toggle ||
                         role == engine::AccessibleRole::Slider;
    return control && element.IsActiveAndEnabled() && element.IsInteractable();
}
} // namespace

engine::Routine ScreenReaderHelper::ReadFromTop(float delay) {
    co_await engine::WaitRealSeconds(delay);
    // A run without a screen reader (some tests, tools) has nothing to hand the screen to.
    if (auto* reader = engine::ScreenReader::Current()) {
        reader->ResumeReading();
        reader->ReadFromTop();
    }
    engine::Trace::Event("read_from_top").Write();
}

// Both objects are held weakly and looked up only after the wait, as the page may be gone by then.
engine::Routine ScreenReaderHelper::FocusAfterReading(engine::Weak<engine::SceneObject> root,
                                                      engine::Weak<engine::SceneObject> preferred) {
    engine::ScreenReader* reader = engine::ScreenReader::Current();
    if (!reader) co_return;
    co_await engine::WaitWhile([reader] { return reader->IsReadingAll(); });
    const auto& order = reader->ElementsInOrder();
    if (order.empty() || reader->FocusedElement() != order.back()) co_return;
    // Every control was just read, unless descriptions are short: then only the one focused is.
    auto land = [reader](engine::AccessibleElement& element) {
        if (reader->ShortDescriptions()) reader->SelectElement(element, true);
        else reader->PlaceFocusQuietly(element);
    };
    // `preferred` is not checked against `root`; only the search below is bound to it.
    if (auto* p = preferred.Get()) {
        if (auto* element = p->GetComponent<engine::AccessibleElement>(); element && UsableControl(*element)) {
            land(*element);
            co_return;
        }
    }
    engine::SceneObject* within = root.Get();
    if (!within) co_return;
    // Goes in reading order: with a title, a disabled button and a slider, the slider gets the
    // focus.
    for (engine::AccessibleElement* element : order) {
        if (!UsableControl(*element) || !Within(element->Object(), *within)) continue;
        land(*element);
        co_return;
    }
}

} // namespace earshot
