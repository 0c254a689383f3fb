#include "app/DirectStart.h"

#include "content/Level.h"
#include "core/WizardingHat.h"
#include "game/App.h"
#include "game/EndlessManager.h"
#include "engine/scene/World.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot::app {

DirectStart::DirectStart(engine::World& world, std::shared_ptr<const Level> level)
    : world(world), level(std::move(level)) {
    // The switcher's own listener was added first, so the splash's load is complete (no switch
    // under way) by the time this one runs.
    listener = world.OnSceneLoaded.Add([this](engine::Scene& scene, engine::LoadMode) {
        if (done || scene.Name() != App::FIRST_SCENE) return;
        done = true;
        this->world.OnSceneLoaded.Remove(listener);
        // An endless start plays what the endless page's begin button would: the worn hat's rule applies.
        const auto hat = App::SelectedHat();
        auto chosen = this->level ? this->level
                                  : std::make_shared<const Level>(EndlessManager::NewChallenge(hat ? hat->Id : 0));
        App::SetSelectedLevel(chosen);
        App::SceneSwitcher().SwitchToGameScene(*chosen);
    });
}

DirectStart::~DirectStart() { world.OnSceneLoaded.Remove(listener); }

} // namespace earshot::app
