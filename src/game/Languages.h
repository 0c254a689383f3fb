#pragma once
// The game's languages: English, and one more for each catalogue in the assets' "Languages"
// folder (es.po is Spanish). The start-up chooses one (the player's stored choice, else the
// system's language when a catalogue has it, else English) and hands it on: the resources then
// load texts translated, the screen reader speaks with that language's voice and groups digits as
// it writes them, and the voice lines of that language are played. The options page's Language
// control switches at once. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextSources.h"
#include "engine/text/Translator.h"

namespace engine {
class Resources;
class ScreenReader;
} // namespace engine

namespace earshot {

class Languages {
public:
    static Languages& Instance();

    // Reads the rules and the template from the resources' "Languages" folder, chooses the language
    // and applies it. A missing or broken file is logged once and leaves English.
    void Start(engine::Resources& resources, engine::ScreenReader& reader);
    // Switches to the language (a code of Available()); an unknown code is English.
    void Choose(std::string_view code);

    // "en" first, then each catalogue's code in name order.
    const std::vector<std::string>& Available() const { return available_; }
    const std::string& Current() const { return translator_.Language(); }
    // The language's name in itself ("Español"), from its catalogue.
    std::string NameOf(std::string_view code) const;
    const engine::Translator& Translator() const { return translator_; }
    // The folder of the current language's own voice lines ("Voice Lines es"); empty for English
    // or a language whose lines were not baked.
    std::string VoiceLineFolder() const;
    static constexpr const char* kVoiceLines = "Voice Lines";

    // The language the start-up picks: the stored choice when it is available, else the system's.
    static std::string Pick(std::string_view stored, const std::vector<std::string>& available);

    static constexpr const char* kFolder = "Languages";
    static constexpr const char* kRules = "sources";
    static constexpr const char* kTemplate = "earshot.pot";
    // The catalogue entry that names a language in itself, and the one for its digit grouping.
    static constexpr const char* kNameContext = "language name";
    static constexpr const char* kGroupingContext = "digit group separator";

private:
    void Apply();

    engine::Resources* resources_ = nullptr;
    engine::ScreenReader* reader_ = nullptr;
    engine::Translator translator_;
    engine::TextSources sources_;
    std::unordered_set<std::string> known_;
    std::vector<std::string> available_{engine::Translator::kSourceLanguage};
};

} // namespace earshot
