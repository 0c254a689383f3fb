#pragma once
// How much larger text is drawn in the high-contrast look, for players who see little.
namespace earshot {
constexpr float HIGH_CONTRAST_TEXT_SCALE = 1.5f;
} // namespace earshot
