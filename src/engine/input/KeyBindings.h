#pragma once
// Which key plays which action in play (KeyAction.h). Each action has one key the player chooses;
// the defaults are the arrow keys, Space, P and 1, 2, 3. W A S D are second keys for the swipes
// while no action is bound to them: binding one of them to another action takes it over. Enter is
// the press's second key always.
//
// Some keys are kept for the whole game and can never be bound: Enter and Return (they work the
// menus and go on from the splash), F2 (the screen reader), F11 (full screen), Control (silence),
// Escape (pause and back) and Backspace (back). A key already bound to one action is refused for
// another, so no key ever plays two actions.
#include <array>
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "engine/input/KeyAction.h"
#include "engine/events/PlatformEvent.h"

namespace engine {

// A key as the bindings tell keys apart: letters by their letter, other keys by their Key.
struct KeyId {
    Key key = Key::Unknown;
    char letter = 0;   // 'a' to 'z' for a letter key, else 0

    static KeyId Of(const KeyEvent& e);
    static KeyId Named(Key key) { return KeyId{key, 0}; }
    static KeyId Letter(char letter);
    bool operator==(const KeyId&) const = default;
    // The name a player hears and the store keeps ("Up", "Space", "Enter", "Page Up", "F2", "1", "A");
    // KeyNames::Parse reads it back.
    std::string Name() const;
};

class KeyBindings {
public:
    enum class Outcome { Bound, Unchanged, InUse, Reserved };
    struct Result {
        Outcome outcome = Outcome::Bound;
        KeyAction conflict = KeyAction::SwipeUp;   // InUse: the action that has the key
    };

    KeyBindings() { ResetToDefaults(); }

    static KeyId DefaultKey(KeyAction action);
    static bool Reserved(const KeyId& key);

    KeyId KeyFor(KeyAction action) const { return keys_[Index(action)]; }
    // The action the key plays: its bound action, else the second key's, else nothing.
    std::optional<KeyAction> ActionFor(const KeyId& key) const;
    std::optional<KeyAction> ActionFor(const KeyEvent& e) const { return ActionFor(KeyId::Of(e)); }

    // Gives the action the key, unless it is kept or another action has it.
    Result Bind(KeyAction action, const KeyId& key);
    void ResetToDefaults();
    // Takes every key away (KeyFor gives Key::Unknown), so that a whole set of keys can be given
    // again in any order, swapped keys included. Raises nothing.
    void Clear();

    // Raised after every change (a bind or a reset).
    Event<> OnChanged;

private:
    static size_t Index(KeyAction a) { return static_cast<size_t>(a); }
    std::optional<KeyAction> BoundAction(const KeyId& key) const;
    std::array<KeyId, kKeyActions.size()> keys_{};
};

} // namespace engine
