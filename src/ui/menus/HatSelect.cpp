/*
 * Steps through the unlocked hats and keeps the worn hat, the stored choice and the shown texts in
 * agreement. Awake takes the text formats and the list of hats, which OnEnable and ChangeHat then
 * use. ChangeHat wears and stores a hat at once but only marks the choice as changed; OnDisable
 * does the saving.
 */
#include "ui/menus/HatSelect.h"

#include <cassert>

#include "audio/Audio.h"
#include "content/Hats.h"
#include "content/Preferences.h"
#include "core/WizardingHat.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menus/TextHelpers.h"
#include "engine/input/UiEventSystem.h"

namespace earshot {

HatSelect::HatSelect(Parts p, Services s) : parts(p), services(std::move(s)) {
    // The picture function is left out because it is optional: UpdateHatInfo checks for it before
    // use.
    assert(services.hats && services.preferences && services.audio && services.wornHat && services.wear &&
           "HatSelect needs the hats, the preferences, the audio service and the worn hat");
}

void HatSelect::Awake() {
    if (auto* label = parts.hatsUnlocked) {
        // The formats must be taken before OnEnable first writes the finished text over the label.
        // Without a spoken format of its own, the label's visible one is spoken.
        hatsUnlockedFormat = label->Format();
        auto* e = label->GetComponent<engine::AccessibleElement>();
        hatsUnlockedAccessibleFormat = e && !e->LabelFormat().empty() ? e->LabelFormat() : hatsUnlockedFormat;
    }
    unlockedHats = services.hats->GetUnlockedHats();
}

void HatSelect::OnEnable() {
    // The stored choice is worn (a stored Id the catalogue does not know gives the first unlocked hat).
    Hat worn = services.hats->StoredHat();
    if (worn) services.wear(worn);
    const int unlocked = static_cast<int>(unlockedHats.size()), all = services.hats->GetHatCount();
    if (auto* label = parts.hatsUnlocked) {
        label->SetText(engine::FormatText(hatsUnlockedFormat, unlocked, all));
        if (auto* e = label->GetComponent<engine::AccessibleElement>()) {
            e->SetLabel(engine::FormatText(hatsUnlockedAccessibleFormat, unlocked, all));
        }
    }
    if (worn) UpdateHatInfo(*worn);
    if (auto* b = parts.changeHatButton) changeListener = b->OnClick.Add([this] { ChangeHat(); });
}

void HatSelect::OnDisable() {
    if (auto* b = parts.changeHatButton) b->OnClick.Remove(changeListener);
    // The choice is kept when the page closes (or the game does), so the next start wears it.
    if (changed) services.preferences->SaveChanges();
    changed = false;
}

void HatSelect::UpdateHatInfo(const WizardingHat& hat) {
    SetTextAndLabel(parts.hatName, hat.Name);
    SetTextAndLabel(parts.hatDescription, hat.Description);
    if (parts.hatImage && services.picture) parts.hatImage->SetPicture(services.picture(hat.Sprite));
}

void HatSelect::ChangeHat() {
    if (unlockedHats.empty()) return;
    const Hat current = services.wornHat();
    // With no hat worn, -1 lets the search start at the lowest Id from 0 up.
    const int currentId = current ? current->Id : -1;
    // The first hat is the fallback when no Id is higher. With Ids 1, 4 and 7, a worn 4 leads to
    // 7, and a worn 7 finds nothing and returns to 1. This relies on the list being in ascending
    // order of Id.
    Hat next = unlockedHats.front();
    for (const auto& hat : unlockedHats) {
        if (hat->Id > currentId) {
            next = hat;
            break;
        }
    }
    services.wear(next);
    services.preferences->SetSelectedHat(next->Id);
    changed = true;
    // Must come before the reader selects the name below, or the old hat's name would be the one
    // on the label.
    UpdateHatInfo(*next);
    auto* reader = engine::ScreenReader::Current();
    if (reader && reader->IsEnabled() && parts.hatName) {
        // Read again even when the hat stayed the same (only one is unlocked): the press is answered.
        reader->SelectElement(parts.hatName->Object(), true);
        if (auto* ui = engine::UiEventSystem::Current()) ui->SetSelectedObject(&parts.hatName->Object());
    }
    services.audio->PlaySfx(CHANGE_HAT_SFX, 1.0f);
}

} // namespace earshot
