#include "ui/menus/MenuPage.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/CloneMap.h"

namespace earshot {

namespace {
// Appends a sentence, with a full stop between it and what came before.
void AddSentence(std::string& text, const std::string& sentence) {
    if (sentence.empty()) return;
    if (!text.empty()) {
        if (text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
        text += ' ';
    }
    text += sentence;
}
} // namespace

void MenuPage::SetSummary(std::vector<engine::SceneObject*> texts) {
    summary.clear();
    for (auto* o : texts) summary.emplace_back(o);
}

std::string MenuPage::SpokenTitle() const {
    std::string text = settings.title;
    AddSentence(text, settings.line);
    for (const auto& weak : summary) {
        engine::SceneObject* o = weak.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        if (auto* e = o->GetComponentInChildren<engine::AccessibleElement>()) AddSentence(text, e->SpokenLabel());
    }
    return text;
}

void MenuPage::OnEnable() {
    auto* reader = engine::ScreenReader::Current();
    if (!reader) return;
    // The summary's texts are filled in by the page's own components as it opens: they are read
    // at the end of the frame, still before the page's focus (whose routine starts after this one).
    if (summary.empty()) reader->Speak(SpokenTitle());
    else StartRoutine(SpeakAtEndOfFrame());
}

engine::Routine MenuPage::SpeakAtEndOfFrame() {
    co_await engine::EndOfFrame();
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(SpokenTitle());
}

void MenuPage::RemapReferences(const engine::CloneMap& map) {
    for (auto& weak : summary) weak = map.Map(weak.Get());
}

} // namespace earshot
