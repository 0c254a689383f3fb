#include "game/App.h"
#include "engine/app/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/accessibility/UiFactory.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Scenes.h"
#include "ui/menus/SplashScreen.h"

namespace earshot {

// The game's name and its introduction, on a page with nothing to focus on purpose: the text is
// spoken when the splash starts, and with nothing to focus a tap, Space and Enter all reach the tap
// recogniser, whatever the screen reader's mode.
void BuildSplashScene(engine::World& world, engine::Scene&) {
    const MenuTexts texts = MenuTexts::Load();
    MenuWidgets ui(world, App::Audio(), texts);
    const float height = static_cast<float>(engine::Screen::Height());

    auto& canvas = engine::UiFactory::MakeCanvas(world, "Splash Canvas");
    canvas.AddComponent<engine::Image>(ui.Background()).SetRaycastTarget(false);

    auto& title = engine::UiFactory::MakeLabel(world, canvas, "Title", {0, height * 0.12f, 0, height * 0.2f},
                                               texts.splash.title, 84, false);
    title.Object().GetComponent<engine::RectTransform>()->StretchWidth(24, 24);
    title.Style().color = ui.Text();

    auto& intro = engine::UiFactory::MakeLabel(world, canvas, "Introduction", {0, height * 0.38f, 0, height * 0.55f},
                                               texts.splash.introduction, 28, false);
    intro.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    intro.Style().color = ui.Text();
    intro.Style().centerVertically = false;

    auto& splash = world.CreateObject("Splash Screen", &canvas);
    splash.AddComponent<SplashScreen>(intro, SplashScreen::Services{&App::Preferences(), &App::SceneSwitcher(), &App::TouchInput()});
}

} // namespace earshot
