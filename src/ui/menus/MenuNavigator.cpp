#include "ui/menus/MenuNavigator.h"

#include <cassert>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/UiEventSystem.h"
#include "ui/menus/DefaultAccessibleElement.h"
#include "ui/menus/PopUp.h"

namespace earshot {

void MenuNavigator::AddPage(MenuPageId id, engine::SceneObject& page) {
    pages[id] = &page;
    page.SetActive(false);
}

void MenuNavigator::AddPopUp(PopUp& popUp) {
    popUps.emplace_back(&popUp);
    // The pop-up may outlive this component by a moment when the scene is torn down.
    engine::Weak<MenuNavigator> self(this);
    popUp.OnShown.Add([self] {
        if (auto* n = self.Get()) n->OnPopUpShown();
    });
    popUp.OnHidden.Add([self] {
        if (auto* n = self.Get()) n->OnPopUpHidden();
    });
}

void MenuNavigator::SetStartPages(std::vector<MenuPageId> start) {
    assert(!start.empty() && start.front() == MenuPageId::Main && "the menu's page stack starts with the main page");
    // Only the stack changes here and no page is shown or hidden, so this belongs before Start.
    stack = std::move(start);
}

engine::SceneObject* MenuNavigator::Page(MenuPageId id) const {
    auto it = pages.find(id);
    return it == pages.end() ? nullptr : it->second.Get();
}

void MenuNavigator::ShowTop(bool shown) {
    // Nothing moves while the scene is being torn down (every object is marked destroyed first).
    if (Object().IsDestroyed()) return;
    if (auto* page = Page(Current()); page && !page->IsDestroyed()) page->SetActive(shown);
}

namespace {
engine::SceneObject* Descendant(engine::SceneObject& root, const std::string& name) {
    for (auto* child : root.Children()) {
        if (child->Name() == name) return child;
        if (auto* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}
} // namespace

void MenuNavigator::Start() {
    started = true;
    if (auto* page = Page(Current()); page && !startFocus.empty()) {
        auto* control = Descendant(*page, startFocus);
        assert(control && "MenuNavigator::FocusOnStart: name a control of the top start page");
        ReturnFocusTo(Current(), control);
    }
    startFocus.clear();
    if (popUpsShown == 0) ShowTop(true);
}

engine::SceneObject* MenuNavigator::FocusedOn(MenuPageId id) const {
    auto* reader = engine::ScreenReader::Current();
    auto* focused = reader ? reader->FocusedElement() : nullptr;
    return focused && FocusedOnPage(&focused->Object(), id) ? &focused->Object() : nullptr;
}

void MenuNavigator::ReturnFocusTo(MenuPageId id, engine::SceneObject* control) {
    engine::SceneObject* page = Page(id);
    if (!page || !control) return;
    if (auto* focus = page->GetComponent<DefaultAccessibleElement>()) focus->ReturnTo(control);
}

void MenuNavigator::Open(MenuPageId id) {
    assert(Page(id) && "MenuNavigator::Open: add the page with AddPage when the menu scene is built");
    if (id == Current()) return;
    // The control the page is left from, where the way back lands.
    if (auto* from = FocusedOn(Current())) cameFrom[Current()] = from;
    ShowTop(false);
    stack.push_back(id);
    if (popUpsShown == 0) ShowTop(true);
}

bool MenuNavigator::PopUpShown() const { return popUpsShown > 0; }

void MenuNavigator::Back() {
    if (popUpsShown > 0) {
        // The newest pop-up closes; its own close sound and the page's return follow from that.
        for (auto it = popUps.rbegin(); it != popUps.rend(); ++it) {
            if (PopUp* p = it->Get(); p && p->Object().ActiveSelf()) {
                p->Close();
                return;
            }
        }
        return;
    }
    if (stack.size() <= 1) return;
    ShowTop(false);
    stack.pop_back();
    if (auto it = cameFrom.find(Current()); it != cameFrom.end()) ReturnFocusTo(Current(), it->second.Get());
    // Leaving a page may open a pop-up (the options' muted music): the page beneath waits for it.
    if (popUpsShown == 0) ShowTop(true);
}

void MenuNavigator::OnPopUpShown() {
    if (popUpsShown++ == 0 && started) {
        beforePopUp = FocusedOn(Current());
        ShowTop(false);
    }
}

void MenuNavigator::OnPopUpHidden() {
    if (popUpsShown > 0 && --popUpsShown == 0 && started) {
        // The focus goes back where it was on the page beneath, unless the page changed meanwhile.
        if (FocusedOnPage(beforePopUp.Get(), Current())) ReturnFocusTo(Current(), beforePopUp.Get());
        beforePopUp = nullptr;
        ShowTop(true);
    }
}

bool MenuNavigator::FocusedOnPage(const engine::SceneObject* control, MenuPageId id) const {
    engine::SceneObject* page = Page(id);
    for (const engine::SceneObject* o = control; o && page; o = o->Parent()) {
        if (o == page) return true;
    }
    return false;
}

void MenuNavigator::OnEnable() {
    if (auto* ui = engine::UiEventSystem::Current()) backListener = ui->OnBack.Add([this] { Back(); });
}

void MenuNavigator::OnDisable() {
    if (auto* ui = engine::UiEventSystem::Current()) ui->OnBack.Remove(backListener);
}

} // namespace earshot
