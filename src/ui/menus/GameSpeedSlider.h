#pragma once
// The options page's game speed: a slider from the slowest speed to full speed in whole steps,
// said as the speed itself ("60 percent"). It shows the stored speed when the page opens and
// writes each change at once, made durable there and then; a value between two steps (a finger's
// drag) is taken to the nearest step. Story levels and tutorials run at that speed.
#include "engine/scene/Component.h"

namespace engine {
class Slider;
}

namespace earshot {

class Preferences;

class GameSpeedSlider : public engine::ComponentOf<GameSpeedSlider> {
public:
    GameSpeedSlider(engine::Slider& slider, Preferences& preferences);

    // The stored speed for a slider value: the nearest step, within the range.
    static int Snap(float value);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Slider& slider;
    Preferences& preferences;
};

} // namespace earshot
