#pragma once
// The vocabulary's names as text, for the trace, logs and the templates files.
#include <optional>
#include <string_view>

#include "core/Element.h"
#include "core/Lane.h"
#include "core/PerformanceAction.h"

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

constexpr std::string_view LaneName(Lane lane) {
    switch (lane) {
    case Lane::Left: return "Left";
    case Lane::Middle: return "Middle";
    case Lane::Right: return "Right";
    }
    return "?";
}

constexpr std::string_view PerformanceActionName(PerformanceAction a) {
    switch (a) {
    case PerformanceAction::BadHit: return "BadHit";
    case PerformanceAction::GoodHit: return "GoodHit";
    case PerformanceAction::MissedHit: return "MissedHit";
    }
    return "?";
}

} // namespace earshot
