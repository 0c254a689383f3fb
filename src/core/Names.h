#pragma once
// Element names as the templates files write them (the trace writes its own, GameTrace::Name).
#include <optional>
#include <string_view>

#include "core/Element.h"

namespace earshot {

constexpr std::string_view ElementName(Element e) {
    switch (e) {
    case Element::Earth: return "Earth";
    case Element::Elementless: return "Elementless";
    case Element::Fire: return "Fire";
    case Element::Lightning: return "Lightning";
    case Element::Water: return "Water";
    }
    return "?";
}

// A single element by its name (exact case), or nothing.
constexpr std::optional<Element> ElementFromName(std::string_view name) {
    for (Element e : {Element::Earth, Element::Elementless, Element::Fire, Element::Lightning, Element::Water}) {
        if (ElementName(e) == name) return e;
    }
    return std::nullopt;
}

} // namespace earshot
