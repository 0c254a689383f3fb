#pragma once
// Lists of elements and a random pick among them.
#include <array>

#include "core/Element.h"

namespace earshot {

class ElementHelper {
public:
    // All five elements in ascending value.
    static const std::array<Element, 5>& Elements();
    // The four main elements, in the order of the spellcaster's initial spell order.
    static const std::array<Element, 4>& MainElements();
    // A uniform pick from the main elements (true) or from all five, by the engine's global random
    // generator.
    static Element GetRandomElement(bool onlyMainElements);
};

} // namespace earshot
