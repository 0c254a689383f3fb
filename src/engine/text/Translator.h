#pragma once
// Puts the game's English texts into the player's language. English is the source language: a
// text is its own id, and one the chosen language's catalogue lacks stays English, with one line in
// the log. Texts the template does not know (names, numbers, anything that is not a text) pass
// through untouched and unlogged.
//
// One translator lives for the whole run (the start-up owns it); a language switch changes what it
// holds, so every holder of a reference follows. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/text/TextCatalogue.h"

namespace engine {

class Translator {
public:
    // English: every text as written.
    Translator() = default;

    // The language (a code: "en", "es"), its catalogue and the template's keys (every text the game
    // has, TextCatalogue::Key of each), which tell a missing translation from a name.
    void Use(std::string language, TextCatalogue catalogue, std::unordered_set<std::string> known);
    const std::string& Language() const { return language_; }
    bool IsSource() const { return language_ == kSourceLanguage; }

    std::string Text(std::string_view id) const { return Text({}, id); }
    std::string Text(std::string_view context, std::string_view id) const;
    // Each line of a text on its own (the reading pages' files); empty lines stay as they are.
    std::string Lines(std::string_view text) const;

    static constexpr const char* kSourceLanguage = "en";

private:
    std::string language_ = kSourceLanguage;
    TextCatalogue catalogue_;
    std::unordered_set<std::string> known_;
    mutable std::unordered_set<std::string> reported_;
};

} // namespace engine
