#include "game/SaveFailureNotice.h"

#include "content/Preferences.h"
#include "engine/accessibility/ScreenReader.h"

namespace earshot {

SaveFailureNotice::SaveFailureNotice(Preferences& p, Settings s) : preferences(p), settings(std::move(s)) {}

void SaveFailureNotice::Awake() {
    listener = preferences.OnSaved().Add([this](bool ok) { Saved(ok); });
}

void SaveFailureNotice::OnDestroy() { preferences.OnSaved().Remove(listener); }

void SaveFailureNotice::Saved(bool ok) {
    if (ok) {
        told = false;
        return;
    }
    if (told) return;
    told = true;
    // Not cut short by the next reading: the player must hear it whole, whatever comes next.
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(settings.notSaved, {false, true, true});
}

} // namespace earshot
