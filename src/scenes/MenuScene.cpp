#include "engine/resources/Resources.h"
#include "scenes/Scenes.h"
#include "scenes/TitleCardScene.h"
#include "scenes/TitleCardSettings.h"

namespace earshot {

// A stand-in until the menu pages arrive: its title, said aloud again on a tap.
void BuildMenuScene(engine::World& world, engine::Scene&) {
    auto settings = engine::Resources::Global().LoadData<TitleCardSettings>("data", "title-cards").value_or(TitleCardSettings{});
    BuildTitleCard(world, settings.menu);
}

} // namespace earshot
