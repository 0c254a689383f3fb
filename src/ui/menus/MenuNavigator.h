#pragma once
// Which page of the menu scene is open, and the way back: pages are opened on top of one another
// (Open) and closed in turn (Back: Escape, Backspace, a page's "Back" button). Only the page on
// top is active, so the screen reader and the keys see that page alone. The main page is the
// bottom of the stack; going back from it does nothing.
//
// Going back lands on the control the page was left from ("Options, 4 of 8"), not on the page's
// first one.
//
// Pop-ups are modal: while one is shown the page beneath is put away (so neither the reader nor
// the keys reach it) and Back closes the pop-up; when it closes, the page comes back, is
// announced again and has the focus where it was. A pop-up opened by leaving a page keeps the
// page beneath away until it closes.
#include <map>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "ui/menus/MenuPageId.h"

namespace earshot {

class PopUp;

class MenuNavigator : public engine::ComponentOf<MenuNavigator> {
public:
    // Scene set-up: every page object (kept inactive until opened) and every pop-up.
    void AddPage(MenuPageId id, engine::SceneObject& page);
    void AddPopUp(PopUp& popUp);
    // The pages open when the scene starts, bottom first (default: the main page alone).
    void SetStartPages(std::vector<MenuPageId> stack);
    // The control of the top start page (by name) the focus lands on when the scene starts, in
    // place of the page's first one; empty for the first.
    void FocusOnStart(std::string control) { startFocus = std::move(control); }

    void Open(MenuPageId id);
    // Closes the shown pop-up, else the top page; on the main page nothing happens.
    void Back();

    MenuPageId Current() const { return stack.empty() ? MenuPageId::Main : stack.back(); }
    const std::vector<MenuPageId>& Stack() const { return stack; }
    bool PopUpShown() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SceneObject* Page(MenuPageId id) const;
    // The focused element's object when it lies on that page, else nullptr.
    engine::SceneObject* FocusedOn(MenuPageId id) const;
    // Whether the object lies on that page.
    bool FocusedOnPage(const engine::SceneObject* control, MenuPageId id) const;
    void ReturnFocusTo(MenuPageId id, engine::SceneObject* control);
    void ShowTop(bool shown);
    void OnPopUpShown();
    void OnPopUpHidden();

    std::map<MenuPageId, engine::Weak<engine::SceneObject>> pages;
    std::vector<engine::Weak<PopUp>> popUps;
    std::vector<MenuPageId> stack{MenuPageId::Main};
    std::string startFocus;
    // The control each page beneath the top was left from, and the one focused when a pop-up opened.
    std::map<MenuPageId, engine::Weak<engine::SceneObject>> cameFrom;
    engine::Weak<engine::SceneObject> beforePopUp;
    int popUpsShown = 0;
    bool started = false;
    engine::ListenerHandle backListener;
};

} // namespace earshot
