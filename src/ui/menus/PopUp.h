#pragma once
// A pop-up of the menu scene: a panel the menu code shows by activating its object and that its
// own close button hides again. With the screen reader off it plays its opening and closing sounds;
// with the reader on it makes no sound of its own (the reader reads it instead).
//
// OnShown and OnHidden tell the page navigation (MenuNavigator) to put the page beneath away and
// bring it back.
#include <memory>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Audio;

class PopUp : public engine::ComponentOf<PopUp> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // audio must outlive the pop-up (a long-lived service); clips may be null (silent).
    PopUp(Audio& audio, Clip openSfx, Clip closeSfx);

    void Show() { Object().SetActive(true); }
    void Close() { Object().SetActive(false); }

    engine::Event<> OnShown;
    engine::Event<> OnHidden;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const Clip& clip);
    Audio* audio;
    Clip openSfx, closeSfx;
};

} // namespace earshot
