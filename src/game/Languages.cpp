/*
 * Finds the translation catalogues among the assets and hands the chosen language to the resources
 * and the screen reader. Start comes first: it keeps both pointers and reads the rules, the
 * template's keys and the list of codes, but applies nothing itself. Choose then loads one
 * catalogue into the translator, and Apply passes it on. Missing or broken files are not fatal;
 * texts without a translation stay in English.
 */
#include "game/Languages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/accessibility/NumberFormatter.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/PoError.h"
#include "engine/text/PoReader.h"
#include "engine/text/SystemLanguage.h"

namespace earshot {
namespace {

constexpr char kEnglishSeparator = ',';

// Gives nullopt when the file cannot be opened and an empty string when it is merely empty. Binary
// mode keeps the bytes as they are stored.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Unreadable and malformed files both give an empty list, so callers need no error path.
std::vector<engine::PoEntry> ReadCatalogue(const std::filesystem::path& file) {
    const auto text = ReadFile(file);
    if (!text) {
        engine::Log::Once(engine::LogLevel::Warning, "texts: cannot read " + file.string() + "; texts stay in English.");
        return {};
    }
    try {
        return engine::PoReader::Parse(*text, file.string());
    } catch (const engine::PoError& e) {
        engine::Log::Once(engine::LogLevel::Error, std::string(e.what()) + "; texts stay in English.");
        return {};
    }
}

} // namespace

Languages& Languages::Instance() {
    static Languages languages;
    return languages;
}

// A stored code without a catalogue is passed over, not an error: "fr" stored, with "en" and "es"
// available and a Spanish system, gives "es".
std::string Languages::Pick(std::string_view stored, const std::vector<std::string>& available) {
    auto has = [&](std::string_view code) { return std::find(available.begin(), available.end(), code) != available.end(); };
    if (!stored.empty() && has(stored)) return std::string(stored);
    if (auto system = engine::SystemLanguage::FromEnvironment(); system && has(*system)) return *system;
    return engine::Translator::kSourceLanguage;
}

void Languages::Start(engine::Resources& resources, engine::ScreenReader& reader) {
    resources_ = &resources;
    reader_ = &reader;
    // The lists are reset first, so a second Start does not add the codes twice.
    available_ = {engine::Translator::kSourceLanguage};
    known_.clear();
    const auto folder = resources.Root() / kFolder;
    if (const auto rules = ReadFile(folder / (std::string(kRules) + ".json"))) {
        try {
            // Assigned only after parsing succeeds; an exception leaves the previous rules in
            // place.
            sources_ = engine::TextSources::FromJson(nlohmann::json::parse(*rules), (folder / kRules).string());
        } catch (const std::exception& e) {
            engine::Log::Once(engine::LogLevel::Error, std::string("texts: ") + e.what() + "; texts stay in English.");
        }
    }
    for (const auto& e : ReadCatalogue(folder / kTemplate)) known_.insert(engine::TextCatalogue::Key(e.context, e.id));
    std::vector<std::string> codes;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, leaving English alone. The template ends in ".pot", so it is not taken for a
    // language.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec))
        if (file.path().extension() == ".po") codes.push_back(file.path().stem().string());
    // Directory order is unspecified. Sorting before the codes are appended keeps English in
    // front.
    std::sort(codes.begin(), codes.end());
    available_.insert(available_.end(), codes.begin(), codes.end());
}

void Languages::Choose(std::string_view code) {
    std::string language(code);
    if (std::find(available_.begin(), available_.end(), language) == available_.end())
        language = engine::Translator::kSourceLanguage;
    engine::TextCatalogue catalogue;
    // English needs no catalogue, being the language the texts are written in.
    if (language != engine::Translator::kSourceLanguage && resources_)
        catalogue = engine::TextCatalogue(ReadCatalogue(resources_->Root() / kFolder / (language + ".po")));
    translator_.Use(language, std::move(catalogue), known_);
    Apply();
}

std::string Languages::NameOf(std::string_view code) const {
    if (code == translator_.Language()) return translator_.Text(kNameContext, "English");
    if (code == engine::Translator::kSourceLanguage || !resources_) return "English";
    // A language not in use has its catalogue read from disk on each call. If the catalogue does
    // not name it, the bare code is returned, such as "es".
    for (const auto& e : ReadCatalogue(resources_->Root() / kFolder / (std::string(code) + ".po")))
        if (e.context == kNameContext && !e.translation.empty()) return e.translation;
    return std::string(code);
}

std::string Languages::VoiceLineFolder() const {
    if (translator_.IsSource() || !resources_) return {};
    const std::string folder = std::string(kVoiceLines) + " " + translator_.Language();
    // A folder without audio counts the same as a missing one.
    if (resources_->List(folder, engine::AssetKind::Audio).empty()) {
        engine::Log::Once(engine::LogLevel::Warning, "texts: no folder \"" + folder + "\" of voice lines; they are played in English.");
        return {};
    }
    return folder;
}

void Languages::Apply() {
    if (resources_) resources_->UseTexts(&translator_, &sources_);
    if (!reader_) return;
    reader_->SetTranslator(&translator_);
    reader_->SetSpeechLanguage(translator_.Language());
    const std::string separator = translator_.Text(kGroupingContext, std::string(1, kEnglishSeparator));
    // An empty translation falls back to the comma. With '.' as the separator, 1234567 is grouped
    // as 1.234.567.
    const auto fallback = engine::NumberFormatter::GroupsOfThree(separator.empty() ? kEnglishSeparator : separator[0]);
    // The system's own grouping when it speaks the game's language; the language's otherwise.
    const auto system = engine::SystemLanguage::FromEnvironment();
    // When the system language is unknown, only English counts as matching. A Spanish system with
    // the game in English uses the English grouping.
    const bool systemLanguage = system ? *system == translator_.Language() : translator_.IsSource();
    reader_->SetNumberFormatter(systemLanguage ? engine::NumberFormatter::FromEnvironment(fallback) : fallback);
}

} // namespace earshot
