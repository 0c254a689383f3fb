#pragma once
// Turning the templates files' texts and lists into game values. A value that does not read is
// bad content: it is logged once, naming the file's entry, and a stated fallback is used.
#include <string>
#include <string_view>
#include <vector>

#include "core/Element.h"
#include "engine/math/Vec3.h"
#include "engine/draw/Color.h"

namespace earshot {

// [x, y, z]; anything else gives the fallback.
engine::Vec3 ToVec3(const std::vector<float>& v, engine::Vec3 fallback, std::string_view what);
// A single element by name; an unknown name gives the fallback.
Element ToElement(const std::string& name, Element fallback, std::string_view what);
// "#RRGGBB"; an unreadable text gives white.
engine::Color ToColour(const std::string& text, std::string_view what);

} // namespace earshot
