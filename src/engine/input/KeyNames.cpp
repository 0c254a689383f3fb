/*
 * Turns the text name of a key into a key event. The text is put in lower case, single letters are
 * handled by rule, and all other names are looked up in a table, digits included.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {
std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Entries must be in lower case, because they are compared with lowered text. Keep the size equal
// to the number of rows: a spare row would hold an empty name and match empty text.
constexpr std::array<std::pair<std::string_view, Key>, 26> kNamed{{
    {"pageup", Key::PageUp}, {"pagedown", Key::PageDown},
    {"up", Key::Up},          {"down", Key::Down},         {"left", Key::Left},       {"right", Key::Right},
    {"space", Key::Space},    {"return", Key::Enter},      {"enter", Key::Enter},     {"keypad enter", Key::Enter},
    {"tab", Key::Tab},        {"home", Key::Home},         {"end", Key::End},         {"escape", Key::Escape},
    {"esc", Key::Escape},     {"backspace", Key::Backspace}, {"f2", Key::F2},         {"f11", Key::F11},
    {"left ctrl", Key::Control}, {"right ctrl", Key::Control}, {"ctrl", Key::Control}, {"1", Key::Digit1},
    {"2", Key::Digit2},       {"3", Key::Digit3},          {"keypad 1", Key::Digit1}, {"keypad 2", Key::Digit2},
}};

// The five letters with a Key of their own must report it, since play reads W, A, S, D and P by
// Key. Other letters are told apart only by the event's letter.
Key LetterKey(char letter) {
    switch (letter) {
    case 'w': return Key::W;
    case 'a': return Key::A;
    case 's': return Key::S;
    case 'd': return Key::D;
    case 'p': return Key::P;
    default: return Key::Letter;
    }
}
} // namespace

std::optional<KeyEvent> KeyNames::Parse(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        KeyEvent e;
        e.letter = lower[0];
        e.key = LetterKey(e.letter);
        return e;
    }
    for (const auto& [text, key] : kNamed) {
        if (text == lower) {
            KeyEvent e;
            e.key = key;
            return e;
        }
    }
    return std::nullopt;
}

} // namespace engine
