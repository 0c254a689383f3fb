/*
 * Holds two fixed element lists and draws from either by index, because the flag values (1, 2, 4,
 * 8, 16) have gaps a numeric range would hit.
 */
#include "core/ElementHelper.h"

#include "engine/math/Random.h"

namespace earshot {
namespace {
constexpr std::array<Element, 5> elements{Element::Earth, Element::Elementless, Element::Fire, Element::Lightning,
                                          Element::Water};
constexpr std::array<Element, 4> mainElements{Element::Fire, Element::Water, Element::Lightning, Element::Earth};
} // namespace

const std::array<Element, 5>& ElementHelper::Elements() { return elements; }
const std::array<Element, 4>& ElementHelper::MainElements() { return mainElements; }

Element ElementHelper::GetRandomElement(bool onlyMainElements) {
    // Range must leave out its upper bound: size 4 then gives indexes 0 to 3.
    if (onlyMainElements) return mainElements[engine::Random::Range(0, static_cast<int>(mainElements.size()))];
    return elements[engine::Random::Range(0, static_cast<int>(elements.size()))];
}

} // namespace earshot
