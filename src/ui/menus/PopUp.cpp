#include "ui/menus/PopUp.h"

#include "audio/Audio.h"
#include "engine/accessibility/ScreenReader.h"

namespace earshot {

PopUp::PopUp(Audio& audio, Clip openSfx, Clip closeSfx)
    : audio(&audio), openSfx(std::move(openSfx)), closeSfx(std::move(closeSfx)) {}

void PopUp::Play(const Clip& clip) {
    auto* reader = engine::ScreenReader::Current();
    if (reader && reader->IsEnabled()) return;
    if (clip) audio->PlaySfx(clip, 1.0f);
}

void PopUp::OnEnable() {
    Play(openSfx);
    OnShown.Invoke();
}

void PopUp::OnDisable() {
    // A pop-up torn down with its scene was not closed by the player: no sound.
    if (!Object().IsDestroyed()) Play(closeSfx);
    OnHidden.Invoke();
}

} // namespace earshot
