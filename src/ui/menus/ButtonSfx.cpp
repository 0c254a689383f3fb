#include "ui/menus/ButtonSfx.h"

#include "audio/Audio.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"

namespace earshot {

void ButtonSfx::Awake() {
    button = GetComponent<engine::Button>();
    if (auto* b = button.Get()) clickListener = b->OnClick.Add([this] { HandleClick(); });
}

void ButtonSfx::HandleClick() {
    // The click has already been accepted (OnClick is raised only for a usable button).
    auto* reader = engine::ScreenReader::Current();
    const bool readerOn = reader && reader->IsEnabled();
    if (clickSfx && (forcePlayback || !readerOn)) audio->PlaySfx(clickSfx, 1.0f);
}

} // namespace earshot
