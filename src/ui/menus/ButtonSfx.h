#pragma once
// A button's click sound, for players who are not using the screen reader (the reader's own
// reading tells the others that the press worked). forcePlayback plays it in both modes.
// An unusable button is always silent.
//
// The handler is attached once, when the component wakes, and kept for the button's life (both
// live on one object): attached anew at each enabling it would run after the page's own handlers,
// and a press that closes its page would silence its own click.
#include <memory>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class AudioClip;
class Button;
} // namespace engine

namespace earshot {

class Audio;

class ButtonSfx : public engine::ComponentOf<ButtonSfx> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    ButtonSfx(Audio& audio, Clip clickSfx, bool forcePlayback = false)
        : audio(&audio), clickSfx(std::move(clickSfx)), forcePlayback(forcePlayback) {}

protected:
    void Awake() override;

private:
    void HandleClick();
    Audio* audio;
    Clip clickSfx;
    bool forcePlayback;
    engine::Weak<engine::Button> button;
    engine::ListenerHandle clickListener;
};

} // namespace earshot
