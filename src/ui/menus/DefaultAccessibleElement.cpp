#include "ui/menus/DefaultAccessibleElement.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"

namespace earshot {

DefaultAccessibleElement::DefaultAccessibleElement(std::vector<engine::SceneObject*> list) { SetElements(std::move(list)); }

void DefaultAccessibleElement::SetElements(std::vector<engine::SceneObject*> list) {
    elements.clear();
    for (auto* o : list) elements.emplace_back(o);
}

engine::SceneObject* DefaultAccessibleElement::Preferred() const {
    for (const auto& weak : elements) {
        engine::SceneObject* o = weak.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        auto* selectable = o->GetComponent<engine::Selectable>();
        if (!selectable || selectable->IsInteractable()) return o;
    }
    return nullptr;
}

void DefaultAccessibleElement::OnEnable() {
    auto* reader = engine::ScreenReader::Current();
    if (!reader || !reader->IsEnabled()) return;
    StartRoutine(FocusAtEndOfFrame());
}

// The choice is made at the end of the frame too: a page's children become live after the page's
// own components, so at OnEnable its buttons do not count as usable yet.
engine::Routine DefaultAccessibleElement::FocusAtEndOfFrame() {
    co_await engine::EndOfFrame();
    auto* reader = engine::ScreenReader::Current();
    engine::SceneObject* o = Preferred();
    if (!reader || !reader->IsEnabled() || !o) co_return;
    reader->SelectElement(*o, false, true);
    if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(o);
}

void DefaultAccessibleElement::RemapReferences(const engine::CloneMap& map) {
    for (auto& weak : elements) weak = map.Map(weak.Get());
}

} // namespace earshot
