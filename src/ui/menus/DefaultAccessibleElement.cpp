/*
 * Chooses where the focus lands when a page opens. OnEnable only decides whether there is anything
 * to do and starts a routine; at the end of the frame that routine tries the one-time return
 * target, then the first usable element of the list. With the reader off, only the return target
 * counts.
 */
#include "ui/menus/DefaultAccessibleElement.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Selectable.h"
#include "engine/input/UiEventSystem.h"

namespace earshot {

DefaultAccessibleElement::DefaultAccessibleElement(std::vector<engine::SceneObject*> list) { SetElements(std::move(list)); }

void DefaultAccessibleElement::SetElements(std::vector<engine::SceneObject*> list) {
    elements.clear();
    for (auto* o : list) elements.emplace_back(o);
}

// An object with no Selectable, such as plain text, passes as long as it is active.
engine::SceneObject* DefaultAccessibleElement::Usable(engine::SceneObject* o) const {
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    auto* selectable = o->GetComponent<engine::Selectable>();
    return !selectable || selectable->IsInteractable() ? o : nullptr;
}

engine::SceneObject* DefaultAccessibleElement::Preferred() const {
    for (const auto& weak : elements) {
        if (auto* o = Usable(weak.Get())) return o;
    }
    return nullptr;
}

void DefaultAccessibleElement::OnEnable() {
    auto* reader = engine::ScreenReader::Current();
    if (!reader || (!reader->IsEnabled() && !returnTo)) return;
    StartRoutine(FocusAtEndOfFrame());
}

// The choice is made at the end of the frame too: a page's children become live after the page's
// own components, so at OnEnable its buttons do not count as usable yet.
engine::Routine DefaultAccessibleElement::FocusAtEndOfFrame() {
    co_await engine::EndOfFrame();
    engine::SceneObject* back = Usable(returnTo.Get());
    // Cleared before the early exits below, so the target serves one opening even if it proved
    // unusable.
    returnTo = nullptr;
    auto* reader = engine::ScreenReader::Current();
    if (!reader) co_return;
    if (!reader->IsEnabled()) {
        auto* element = back ? back->GetComponentInChildren<engine::AccessibleElement>() : nullptr;
        if (element) reader->PlaceFocusQuietly(*element);
        if (auto* ui = engine::UiEventSystem::Current(); ui && element) ui->SetSelectedObject(back);
        co_return;
    }
    // Both the reader's focus and the event system's selection go to the same object, so the two
    // do not drift apart.
    engine::SceneObject* o = back ? back : Preferred();
    if (!o) co_return;
    reader->SelectElement(*o, false, true);
    if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(o);
}

void DefaultAccessibleElement::RemapReferences(const engine::CloneMap& map) {
    // The pending return target goes through the map along with the list.
    for (auto& weak : elements) weak = map.Map(weak.Get());
    returnTo = map.Map(returnTo.Get());
}

} // namespace earshot
