#include "content/Preferences.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/App.h"
#include "scenes/PictureLibrary.h"
#include "scenes/Scenes.h"
#include "ui/field/Backdrop.h"

namespace earshot {

// The scenery of a level, loaded beside "Game": the environment's backdrop ("Backdrop <name>"), or
// plain black in the high-contrast look. The level's ambience is started by the game scene, not here.
void BuildEnvironmentScene(engine::World& world, engine::Scene&, const std::string& environment) {
    engine::SceneObject& scenery = world.CreateObject(environment + " Scenery");
    const bool highContrast = App::HasPreferences() && App::Preferences().HighContrast();
    std::shared_ptr<const engine::Picture> picture;
    if (!highContrast) {
        picture = PictureNamed("Backdrop " + environment);
        if (!picture)
            engine::Log::Once(engine::LogLevel::Warning, "No picture 'Backdrop " + environment + "'; the field's background is plain.");
        else scenery.AddComponent<Backdrop>(picture);
    } else {
        scenery.AddComponent<Backdrop>(nullptr, engine::Color{0, 0, 0, 1});
    }
}

} // namespace earshot
