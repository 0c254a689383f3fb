/*
 * Runs the endless mode page: the high score, two pop-ups that are each shown at most once, and
 * the start of a challenge. Awake keeps the label's formats, which OnEnable fills with the current
 * score each time the page opens. The begin button leads to BeginChallenge, which may show the
 * spoiler pop-up instead of starting; the next press then starts the level.
 */
#include "ui/menus/EndlessModePage.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "content/Hats.h"
#include "content/Level.h"
#include "content/Preferences.h"
#include "core/WizardingHat.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextFormat.h"
#include "ui/menus/PopUp.h"
#include "ui/menus/TextHelpers.h"

namespace earshot {

EndlessModePage::EndlessModePage(Parts p, Services s) : parts(p), services(std::move(s)) {
    // wornHat is not required here, which is why BeginChallenge tests it before calling.
    assert(services.preferences && services.hats && services.startLevel && services.newChallenge &&
           "EndlessModePage needs the preferences, the hats and the start of a level");
}

std::string EndlessModePage::FormatScore(long long score) {
    const bool negative = score < 0;
    std::string digits = std::to_string(negative ? -score : score);
    // Nine digits make the pattern's three groups; anything longer stays in the first.
    std::string out;
    const size_t n = digits.size();
    // The head takes what is left over from groups of three: 1234567 gives "1 234 567". Past nine
    // digits only the last six are split off, so 1234567890 gives "1234 567 890".
    const size_t head = n > 9 ? n - 6 : (n % 3 == 0 ? 3 : n % 3);
    out = digits.substr(0, std::min(head, n));
    for (size_t i = std::min(head, n); i < n; i += 3) out += " " + digits.substr(i, 3);
    return TrimText((negative ? "-" : "") + out);
}

void EndlessModePage::Awake() {
    if (auto* label = parts.hiScoreText) {
        hiScoreTextFormat = label->Format();
        if (auto* e = label->GetComponent<engine::AccessibleElement>()) {
            hiScoreAccessibleFormat = e->LabelFormat().empty() ? hiScoreTextFormat : e->LabelFormat();
        }
    }
}

void EndlessModePage::OnEnable() {
    services.hats->CheckHatUnlocks();
    Preferences& prefs = *services.preferences;
    if (auto* label = parts.hiScoreText) {
        label->SetText(engine::FormatText(hiScoreTextFormat, FormatScore(prefs.HiScore())));
        if (auto* e = label->GetComponent<engine::AccessibleElement>()) {
            auto* reader = engine::ScreenReader::Current();
            // Speech does not use the grouped digits of FormatScore; the reader formats the
            // number, or plain digits stand in without one.
            const std::string spoken = reader ? reader->FormatInteger(prefs.HiScore()) : std::to_string(prefs.HiScore());
            e->SetLabel(engine::FormatText(hiScoreAccessibleFormat, spoken));
        }
    }
    if (auto* b = parts.beginChallengeButton) beginListener = b->OnClick.Add([this] { BeginChallenge(); });
    if (!prefs.EndlessMenuPopUpShown() && parts.endlessModePopUp) {
        parts.endlessModePopUp->Show();
        prefs.SetEndlessMenuPopUpShown(true);
        // Saved at once, so the explanation is heard once over every start.
        prefs.SaveChanges();
    }
}

void EndlessModePage::OnDisable() {
    // Pairs with the Add in OnEnable; otherwise each reopening would add a handler and one press
    // would start several challenges.
    if (auto* b = parts.beginChallengeButton) b->OnClick.Remove(beginListener);
}

void EndlessModePage::BeginChallenge() {
    Preferences& prefs = *services.preferences;
    if (!prefs.EndlessSpoilerPopUpShown()) {
        // Marked as shown on the first press even if progress is past the limit, so the pop-up
        // cannot turn up later.
        prefs.SetEndlessSpoilerPopUpShown(true);
        prefs.SaveChanges();
        if (prefs.LevelsTriedProgress() <= SPOILER_UNTIL_PROGRESS && parts.spoilerPopUp) {
            parts.spoilerPopUp->Show();
            return;
        }
    }
    const auto hat = services.wornHat ? services.wornHat() : nullptr;
    // Hat id 0 stands for no hat worn.
    auto level = std::make_shared<Level>(services.newChallenge(hat ? hat->Id : 0));
    services.startLevel(level);
}

} // namespace earshot
