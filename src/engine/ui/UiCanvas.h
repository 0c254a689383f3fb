#pragma once
// The root of a UI tree drawn over the world, in screen pixels. Canvases are drawn in ascending
// SortOrder (a fader above everything gets a high one); within a canvas, parents before children and
// children in order, so later siblings are on top.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class World;

class UiCanvas : public ComponentOf<UiCanvas> {
public:
    UiCanvas() = default;
    explicit UiCanvas(int sortOrder) : sortOrder_(sortOrder) {}

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // The live canvases, in drawing order (ascending sort order, then creation order); only those of
    // one world when it is given.
    static std::vector<UiCanvas*> Live(const World* world = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
};

// Marks a set of controls that Tab and Shift+Tab jump between (a page's list, its bottom bar).
// Without one, the nearest vertical layout group or scroll view above a control makes its group.
//
// A menu group (menu = true) keeps the arrow keys inside it, as a menu does: while the focus is on
// one of its controls, Up and Down (and the reader's swipes) move among its controls only, wrapping,
// Home and End go to its first and last, and a letter jumps among them. Its controls are read with
// their place in it ("Play, 1 of 8"). Texts outside it are still read from the top and by touch.
//
// A reading group (reading = true, on a menu group) is a page to be read as well as used: its texts
// are lines the arrow keys walk with its controls, top to bottom, so Up reads again what was just
// read and Down goes on line by line. Its controls keep their places among the controls alone.
//
// A list counted apart (countedApart = true, inside a menu group) gives its controls their place
// among themselves ("03  Sorcery, 3 of 14"), as a player counts the entries of a list; the menu's
// other controls are counted without them, and one left alone there is read without a place
// ("Back"). The arrow keys still move through the whole menu.
class FocusGroup : public ComponentOf<FocusGroup> {
public:
    FocusGroup() = default;
    explicit FocusGroup(bool menu, bool reading = false) : menu(menu), reading(menu && reading) {}
    bool menu = false;
    bool reading = false;
    bool countedApart = false;
};

} // namespace engine
