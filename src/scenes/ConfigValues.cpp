/*
 * Each converter tries to read the value and, on failure, logs an error led by the caller's
 * description and returns a usable fallback, so scene building carries on.
 */
#include "scenes/ConfigValues.h"

#include "core/Names.h"
#include "engine/log/Log.h"

namespace earshot {

// Checks only the count and replaces the value as a whole: [1, 2] gives the entire fallback, not 1
// and 2 with a filled-in z.
engine::Vec3 ToVec3(const std::vector<float>& v, engine::Vec3 fallback, std::string_view what) {
    if (v.size() == 3) return {v[0], v[1], v[2]};
    engine::Log::Once(engine::LogLevel::Error,
                      std::string(what) + " needs three numbers [x, y, z]; the built-in position is used.");
    return fallback;
}

Element ToElement(const std::string& name, Element fallback, std::string_view what) {
    if (auto e = ElementFromName(name)) return *e;
    engine::Log::Once(engine::LogLevel::Error, std::string(what) + ": '" + name +
                                                   "' is not an element (Earth, Elementless, Fire, Lightning, Water); " +
                                                   std::string(ElementName(fallback)) + " is used.");
    return fallback;
}

// The fallback is opaque white, with alpha 1, so the object stays visible.
engine::Color ToColour(const std::string& text, std::string_view what) {
    if (auto c = engine::ParseHtmlColor(text)) return *c;
    engine::Log::Once(engine::LogLevel::Error, std::string(what) + ": '" + text + "' is not a colour like #RRGGBB; white is used.");
    return {1, 1, 1, 1};
}

} // namespace earshot
