#include "ui/menus/ToggleSfx.h"

#include "audio/Audio.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Toggle.h"

namespace earshot {

void ToggleSfx::Start() {
    toggle = GetComponent<engine::Toggle>();
    // Kept for the component's life: the toggle lives on the same object.
    if (auto* t = toggle.Get()) t->OnValueChanged.Add([this](bool on) { HandleChange(on); });
}

void ToggleSfx::HandleChange(bool isOn) {
    auto* t = toggle.Get();
    if (!t || !t->IsInteractable()) return;
    auto* reader = engine::ScreenReader::Current();
    const bool readerOn = reader && reader->IsEnabled();
    if (!forcePlayback && readerOn) return;
    if (const Clip& clip = isOn ? onSfx : offSfx) audio->PlaySfx(clip, 1.0f);
}

} // namespace earshot
