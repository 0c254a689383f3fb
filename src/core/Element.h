#pragma once
// The elements of spells and enemy weaknesses. Bit flags: a single spell or weakness holds exactly one
// value; the spellcaster's allowed set combines them (31 = all five).
#include <cstdint>

namespace earshot {

enum class Element : std::int32_t {
    Earth = 1,
    Elementless = 2,   // the super spell's element
    Fire = 4,
    Lightning = 8,
    Water = 16,
};

constexpr Element operator|(Element a, Element b) {
    return static_cast<Element>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Element operator&(Element a, Element b) {
    return static_cast<Element>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// True when every bit of `flag` is in `set`.
constexpr bool HasFlag(Element set, Element flag) { return (set & flag) == flag; }

} // namespace earshot
