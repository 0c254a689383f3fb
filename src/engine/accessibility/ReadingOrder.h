#pragma once
// The order in which the screen reader walks the screen: top to bottom, then left to right.
// Elements whose tops lie within half the shorter one's height of each other share a row and are
// read left to right, so a row of buttons of slightly different heights reads as a row. A
// scrolling list is read as one block where its frame is, its entries in their own order, however
// far it is scrolled.
#include <vector>

namespace engine {

class AccessibleElement;

class ReadingOrder {
public:
    // Sorts live elements; elements that are not live are dropped.
    static std::vector<AccessibleElement*> Compute(std::vector<AccessibleElement*> elements);
};

} // namespace engine
