#include "scenes/TitleCardScene.h"

#include "engine/platform/Screen.h"
#include "engine/render/Color.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "game/App.h"
#include "scenes/TitleCardSettings.h"
#include "ui/menus/TitleCard.h"

namespace earshot {
namespace {
engine::Color ColorOr(const std::string& text, engine::Color fallback) {
    return engine::ParseHtmlColor(text).value_or(fallback);
}
} // namespace

// The page has nothing the screen reader can focus on purpose: its text is spoken when it starts,
// and with nothing to focus the keys play synthetic touches (Space a tap, arrows a swipe), so the
// keyboard continues as a finger does.
void BuildTitleCard(engine::World& world, const TitleCardPage& page) {
    const engine::Color background = ColorOr(page.background, engine::Color::Rgb(16, 16, 32));
    const engine::Color text = ColorOr(page.textColor, engine::Color::Rgb(240, 240, 240));

    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::UiCanvas>();
    canvas.AddComponent<engine::RectTransform>().StretchToParent();
    canvas.AddComponent<engine::Image>(background).SetRaycastTarget(false);

    // The title in the upper half, the line beneath it in the band below; insets follow the screen.
    const float height = static_cast<float>(engine::Screen::Height());
    auto& title = world.CreateObject("Title", &canvas);
    title.AddComponent<engine::RectTransform>().StretchToParent({24, height * 0.2f, 24, height * 0.45f});
    auto& titleLabel = title.AddComponent<engine::Label>(page.title, 72);
    titleLabel.Style().color = text;

    if (!page.subtitle.empty()) {
        auto& subtitle = world.CreateObject("Subtitle", &canvas);
        subtitle.AddComponent<engine::RectTransform>().StretchToParent({24, height * 0.6f, 24, height * 0.15f});
        auto& label = subtitle.AddComponent<engine::Label>(page.subtitle, 28);
        label.Style().color = text;
        label.Style().centerVertically = false;
    }

    auto& card = world.CreateObject("Title Card");
    card.AddComponent<TitleCard>(
        TitleCard::Settings{page.spokenText, page.nextScene, page.minimumSeconds, &App::TouchInput(), &App::SceneSwitcher()});
}

} // namespace earshot
