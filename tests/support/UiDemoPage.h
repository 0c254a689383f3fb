#pragma once
// A small page with one of each basic control and the focus on its button: the window check of the
// platform (the render tests take screenshots of it).
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/input/UiEventSystem.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace testing_support {

struct UiDemoPage {
    static constexpr engine::Rect kTitle{20, 60, 500, 80};
    static constexpr engine::Rect kButton{70, 240, 400, 100};
    static constexpr engine::Rect kToggle{70, 400, 400, 90};
    static constexpr engine::Rect kSlider{70, 560, 400, 70};
    static constexpr float kSliderValue = 0.6f;

    engine::SceneObject* canvas = nullptr;
    engine::Label* title = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;

    // Builds the page and puts the screen reader's focus on the button (quietly: focus only).
    static UiDemoPage Build(engine::World& world) {
        using engine::UiFactory;
        UiDemoPage page;
        page.canvas = &UiFactory::MakeCanvas(world, "Demo Page");
        page.title = &UiFactory::MakeLabel(world, *page.canvas, "Title", kTitle, "Earshot", 48);
        page.button = &UiFactory::MakeButton(world, *page.canvas, "Play", kButton, "Play");
        page.toggle = &UiFactory::MakeToggle(world, *page.canvas, "Music", kToggle, "Music", true);
        page.slider = &UiFactory::MakeSlider(world, *page.canvas, "Volume", kSlider, "Volume", 0, 1, kSliderValue);
        if (auto* reader = engine::ScreenReader::Current()) {
            if (auto* e = page.button->GetComponent<engine::AccessibleElement>()) reader->SelectElement(*e);
        } else if (auto* ui = engine::UiEventSystem::Current()) {
            ui->SetSelectedObject(&page.button->Object());
        }
        return page;
    }
};

} // namespace testing_support
