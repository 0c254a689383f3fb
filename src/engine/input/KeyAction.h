#pragma once
// What a key does in play, whichever key the player has given it (KeyBindings.h): the four swipes,
// the press (a tap, or a hold while held), the pause, and the three read-outs the game speaks.
#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyAction { SwipeUp, SwipeDown, SwipeLeft, SwipeRight, Press, Pause, ReadOut1, ReadOut2, ReadOut3 };

inline constexpr std::array<KeyAction, 9> kKeyActions{KeyAction::SwipeUp,  KeyAction::SwipeDown, KeyAction::SwipeLeft,
                                                      KeyAction::SwipeRight, KeyAction::Press,   KeyAction::Pause,
                                                      KeyAction::ReadOut1, KeyAction::ReadOut2,  KeyAction::ReadOut3};

// The name an action is stored under ("SwipeUp"), stable across versions.
std::string_view KeyActionName(KeyAction action);
std::optional<KeyAction> KeyActionFromName(std::string_view name);

} // namespace engine
