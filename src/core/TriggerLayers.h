#pragma once
// The layers of the field's trigger volumes. Enemies do not meet enemies, nor spells spells: two
// enemies standing side by side or two spells flying together have nothing to do with each other,
// and the trigger step then never tests them. Each meets every other layer.
#include <cstdint>

namespace earshot::TriggerLayers {

inline constexpr std::uint32_t Enemy = 1u << 1;
inline constexpr std::uint32_t Spell = 1u << 2;

} // namespace earshot::TriggerLayers
