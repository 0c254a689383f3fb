/*
 * Decides which action a key plays. KeyId::Of reduces an event to one comparable identity,
 * ActionFor looks that up among the bound keys and then the second keys, and Bind changes the
 * bound keys while refusing kept or taken ones. The bound keys live in one array indexed by the
 * action's enum value, so the enum must stay numbered from 0 without gaps and agree with
 * kKeyActions.
 */
#include "engine/input/KeyBindings.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {
// Sized by kKeyActions: a row too many does not compile, but a missing one leaves a blank entry
// that would match the empty name.
constexpr std::array<std::pair<KeyAction, std::string_view>, kKeyActions.size()> kNames{{
    {KeyAction::SwipeUp, "SwipeUp"},
    {KeyAction::SwipeDown, "SwipeDown"},
    {KeyAction::SwipeLeft, "SwipeLeft"},
    {KeyAction::SwipeRight, "SwipeRight"},
    {KeyAction::Press, "Press"},
    {KeyAction::Pause, "Pause"},
    {KeyAction::ReadOut1, "ReadOut1"},
    {KeyAction::ReadOut2, "ReadOut2"},
    {KeyAction::ReadOut3, "ReadOut3"},
}};

// The second keys, each for one action while no action is bound to it.
constexpr std::array<std::pair<char, KeyAction>, 4> kSecondLetters{{
    {'w', KeyAction::SwipeUp}, {'s', KeyAction::SwipeDown}, {'a', KeyAction::SwipeLeft}, {'d', KeyAction::SwipeRight}}};
} // namespace

std::string_view KeyActionName(KeyAction action) {
    for (const auto& [a, name] : kNames) {
        if (a == action) return name;
    }
    // An action outside the table gives an empty name.
    return {};
}

// The match is exact, case included: "swipeup" gives nothing.
std::optional<KeyAction> KeyActionFromName(std::string_view name) {
    for (const auto& [a, n] : kNames) {
        if (n == name) return a;
    }
    return std::nullopt;
}

// Both ways of reporting a letter must give the same KeyId, or a binding would match only some
// presses. Key::Letter without a usable letter stays a named key, which Reserved refuses.
KeyId KeyId::Of(const KeyEvent& e) {
    if (e.letter >= 'a' && e.letter <= 'z') return Letter(e.letter);
    // The letter keys with a Key of their own are those letters, said or not.
    switch (e.key) {
    case Key::W: return Letter('w');
    case Key::A: return Letter('a');
    case Key::S: return Letter('s');
    case Key::D: return Letter('d');
    case Key::P: return Letter('p');
    default: return Named(e.key);
    }
}

KeyId KeyId::Letter(char letter) {
    // The cast matters: tolower is undefined for a negative char.
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return KeyId{Key::Letter, l};
}

std::string KeyId::Name() const {
    // Tested first because all letters share Key::Letter and the switch could not tell them apart.
    if (letter) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    switch (key) {
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Space: return "Space";
    case Key::Enter: return "Enter";
    case Key::Tab: return "Tab";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PageUp: return "Page Up";
    case Key::PageDown: return "Page Down";
    case Key::Escape: return "Escape";
    case Key::Backspace: return "Backspace";
    case Key::F2: return "F2";
    case Key::F11: return "F11";
    case Key::Control: return "Control";
    case Key::Digit1: return "1";
    case Key::Digit2: return "2";
    case Key::Digit3: return "3";
    default: return "";
    }
}

KeyId KeyBindings::DefaultKey(KeyAction action) {
    switch (action) {
    case KeyAction::SwipeUp: return KeyId::Named(Key::Up);
    case KeyAction::SwipeDown: return KeyId::Named(Key::Down);
    case KeyAction::SwipeLeft: return KeyId::Named(Key::Left);
    case KeyAction::SwipeRight: return KeyId::Named(Key::Right);
    case KeyAction::Press: return KeyId::Named(Key::Space);
    case KeyAction::Pause: return KeyId::Letter('p');
    case KeyAction::ReadOut1: return KeyId::Named(Key::Digit1);
    case KeyAction::ReadOut2: return KeyId::Named(Key::Digit2);
    case KeyAction::ReadOut3: return KeyId::Named(Key::Digit3);
    }
    return {};
}

bool KeyBindings::Reserved(const KeyId& key) {
    // Letters are never kept, so each can be bound.
    if (key.letter) return false;
    switch (key.key) {
    case Key::Unknown:
    case Key::Letter:   // a letter key without its letter names no key
    case Key::Enter:    // Return and the keypad's Enter alike
    case Key::F2:
    case Key::F11:
    case Key::Control:
    case Key::Escape:
    case Key::Backspace: return true;
    default: return false;
    }
}

std::optional<KeyAction> KeyBindings::BoundAction(const KeyId& key) const {
    // After Clear every entry is KeyId{}, and without this test an unknown key would match the
    // first action, SwipeUp.
    if (key == KeyId{}) return std::nullopt;   // an action without a key has no key to match
    for (KeyAction a : kKeyActions) {
        if (keys_[Index(a)] == key) return a;
    }
    return std::nullopt;
}

std::optional<KeyAction> KeyBindings::ActionFor(const KeyId& key) const {
    // Bound keys go first, so W bound to Pause pauses and no longer swipes up, while an unbound S
    // still swipes down. Enter is kept from binding and so is the press always.
    if (auto bound = BoundAction(key)) return bound;
    if (key == KeyId::Named(Key::Enter)) return KeyAction::Press;
    for (const auto& [letter, action] : kSecondLetters) {
        if (key == KeyId::Letter(letter)) return action;
    }
    return std::nullopt;
}

KeyBindings::Result KeyBindings::Bind(KeyAction action, const KeyId& key) {
    if (Reserved(key)) return {Outcome::Reserved};
    // Only bound keys conflict; a second key such as W is free to take. With the defaults, binding
    // Up to Pause gives InUse with SwipeUp.
    if (auto holder = BoundAction(key)) {
        if (*holder == action) return {Outcome::Unchanged};
        return {Outcome::InUse, *holder};
    }
    // The action's former key is overwritten and becomes free. The array changes before the event,
    // so listeners read the new key.
    keys_[Index(action)] = key;
    OnChanged.Invoke();
    return {Outcome::Bound};
}

void KeyBindings::Clear() { keys_.fill(KeyId{}); }

void KeyBindings::ResetToDefaults() {
    // Written directly, as Bind would refuse defaults that another action holds at that moment.
    for (KeyAction a : kKeyActions) keys_[Index(a)] = DefaultKey(a);
    OnChanged.Invoke();
}

} // namespace engine
