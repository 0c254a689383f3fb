#pragma once
// A small page with one of each basic control and the focus on its button: the window check of the
// platform (tests take screenshots of it) and a quick look at the controls (earshot --ui-demo).
#include "engine/math/Rect.h"

namespace engine {

class Button;
class Label;
class SceneObject;
class Slider;
class Toggle;
class World;

struct UiDemoPage {
    static constexpr Rect kTitle{20, 60, 500, 80};
    static constexpr Rect kButton{70, 240, 400, 100};
    static constexpr Rect kToggle{70, 400, 400, 90};
    static constexpr Rect kSlider{70, 560, 400, 70};
    static constexpr float kSliderValue = 0.6f;

    SceneObject* canvas = nullptr;
    Label* title = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;

    // Builds the page and puts the screen reader's focus on the button (quietly: focus only).
    static UiDemoPage Build(World& world);
};

} // namespace engine
