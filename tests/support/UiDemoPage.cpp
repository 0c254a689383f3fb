/*
 * Puts a label and three controls on one canvas, then gives the button the starting focus.
 */
#include "support/UiDemoPage.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/input/UiEventSystem.h"
#include "engine/accessibility/UiFactory.h"

namespace engine {

UiDemoPage UiDemoPage::Build(World& world) {
    UiDemoPage page;
    page.canvas = &UiFactory::MakeCanvas(world, "Demo Page");
    page.title = &UiFactory::MakeLabel(world, *page.canvas, "Title", kTitle, "Earshot", 48);
    page.button = &UiFactory::MakeButton(world, *page.canvas, "Play", kButton, "Play");
    page.toggle = &UiFactory::MakeToggle(world, *page.canvas, "Music", kToggle, "Music", true);
    page.slider = &UiFactory::MakeSlider(world, *page.canvas, "Volume", kSlider, "Volume", 0, 1, kSliderValue);
    // The UI event system is asked only when there is no current reader; with a reader but no
    // AccessibleElement on the button, nothing is selected.
    if (auto* reader = ScreenReader::Current()) {
        if (auto* e = page.button->GetComponent<AccessibleElement>()) reader->SelectElement(*e);
    } else if (auto* ui = UiEventSystem::Current()) {
        ui->SetSelectedObject(&page.button->Object());
    }
    // The page holds plain pointers, so copying it duplicates no controls and dropping it destroys
    // none.
    return page;
}

} // namespace engine
