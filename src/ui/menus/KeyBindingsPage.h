#pragma once
// The page of the keys of play: one button per action, named with its key ("Swipe up: Up"). Enter
// (or a click, or A on a pad) on a button asks for a key, and the next key pressed becomes the
// action's key, which the page says. A key another action has is refused, saying which action
// has it; a key the whole game keeps (Enter, F2, F11, Control, Backspace) is refused too; Escape
// leaves the key as it was. "Default keys" puts every action back on its first key.
//
// The bindings themselves, and keeping them between runs, are the input routing's and the
// start-up's (KeyBindings.h, game/Controls.h); the page only changes them.
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/KeyAction.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class InputRouter;
struct KeyEvent;
struct KeyId;
} // namespace engine

namespace earshot {

class KeyBindingsPage : public engine::ComponentOf<KeyBindingsPage> {
public:
    // A key's name as the player hears it ("Space" said "Espacio"); a key not listed is said by
    // its own name.
    struct KeyWord {
        std::string key;    // the key's own name ("Space", "Page Up")
        std::string said;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"key", &KeyWord::key}, Field{"said", &KeyWord::said}};
        }
    };
    struct Texts {
        std::string row = "{0}: {1}";                      // action, key
        std::string waiting = "{0}: press a key";          // shown while a key is awaited
        std::string prompt = "Press a key for {0}. Escape keeps {1}.";
        std::string bound = "{0}: {1}";                    // action, new key
        std::string inUse = "{0} is already used by {1}."; // key, the action that has it
        std::string reserved = "{0} cannot be chosen.";    // key
        std::string kept = "{0} stays {1}.";               // action, key
        std::string reset = "Default keys restored.";
        std::string unnamedKey = "That key";               // a key with no name of its own
        std::string noKey = "no key";                      // an action the stored keys left without one
        std::vector<KeyWord> keyNames;

        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"row", &Texts::row},           Field{"waiting", &Texts::waiting},
                              Field{"prompt", &Texts::prompt},     Field{"bound", &Texts::bound},
                              Field{"inUse", &Texts::inUse},       Field{"reserved", &Texts::reserved},
                              Field{"kept", &Texts::kept},         Field{"reset", &Texts::reset},
                              Field{"unnamedKey", &Texts::unnamedKey}, Field{"noKey", &Texts::noKey},
                              Field{"keyNames", &Texts::keyNames}};
        }
    };
    struct Row {
        engine::KeyAction action = engine::KeyAction::SwipeUp;
        std::string name;   // the action as the player hears it ("Swipe up")
        engine::Button* button = nullptr;
    };
    struct Parts {
        std::vector<Row> rows;
        engine::Button* resetButton = nullptr;
        Texts texts;
    };

    // input must outlive the page (the platform's).
    KeyBindingsPage(Parts parts, engine::InputRouter& input);

    // A button's press: the next key becomes the action's.
    void AwaitKey(engine::KeyAction action);
    void ResetToDefaults();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleKey(engine::KeyAction action, const engine::KeyEvent& key);
    void Refresh();
    // The key's name as said and shown; an action without a key has "no key".
    std::string KeyName(const engine::KeyId& key) const;
    std::string Said(const std::string& keyName) const;
    const Row* RowOf(engine::KeyAction action) const;
    static void Say(const std::string& text);

    Parts parts;
    engine::InputRouter& input;
    bool waiting = false;
};

} // namespace earshot
