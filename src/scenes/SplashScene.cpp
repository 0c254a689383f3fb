#include "engine/resources/Resources.h"
#include "scenes/Scenes.h"
#include "scenes/TitleCardScene.h"
#include "scenes/TitleCardSettings.h"

namespace earshot {

// A stand-in until the splash page arrives: the title, said aloud, and a tap that goes on to the menu.
void BuildSplashScene(engine::World& world, engine::Scene&) {
    auto settings = engine::Resources::Global().LoadData<TitleCardSettings>("data", "title-cards").value_or(TitleCardSettings{});
    BuildTitleCard(world, settings.splash);
}

} // namespace earshot
