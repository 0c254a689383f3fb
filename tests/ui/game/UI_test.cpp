/*
 * Checks that the UI component shows one overlay per state, in a bare world without the real game.
 * The rig makes a plain object for each state and hands them all to the component. Each object
 * carries a probe that writes to one shared journal. The tests set states and then read either
 * which objects are active or how often the journal saw an overlay enabled.
 */
#include "ui/game/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/scene/World.h"
#include "support/Probe.h"

namespace earshot {
namespace {

struct Rig {
    Rig() {
        auto& root = world.CreateObject("Overlays");
        for (auto state : {UIState::Gameplay, UIState::Pause, UIState::Dead, UIState::PostGame, UIState::Intro,
                           UIState::PostEndless}) {
            auto& o = world.CreateObject("Overlay", &root);
            o.AddComponent<testing_support::Probe>("overlay", &journal, false);
            overlays[state] = &o;
        }
        ui = &root.AddComponent<UI>();
        // SetOverlays takes the overlays in its own order, which differs from the order they are
        // created in above. Two swapped entries would show the wrong overlay for a state.
        ui->SetOverlays({overlays[UIState::PostGame], overlays[UIState::Pause], overlays[UIState::Gameplay],
                         overlays[UIState::Dead], overlays[UIState::Intro], overlays[UIState::PostEndless]});
    }
    std::vector<UIState> Shown() const {
        std::vector<UIState> out;
        // The map is walked in the order of the state values, so the result does not depend on
        // when an overlay was shown.
        for (auto& [state, o] : overlays) {
            if (o->ActiveSelf()) out.push_back(state);
        }
        return out;
    }
    int Enables() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "overlay.OnEnable")); }

    testing_support::Journal journal;   // outlives the world, whose objects write to it
    engine::World world;
    std::map<UIState, engine::SceneObject*> overlays;
    UI* ui = nullptr;
};

TEST(UI, ShowsExactlyTheOverlayOfTheState) {
    Rig rig;
    for (auto state : {UIState::Intro, UIState::Gameplay, UIState::Pause, UIState::Gameplay, UIState::Dead,
                       UIState::PostGame, UIState::PostEndless}) {
        rig.ui->SetState(state);
        EXPECT_EQ(rig.Shown(), std::vector<UIState>{state});
    }
}

TEST(UI, TheSameStateAgainShowsItsOverlayAfresh) {
    Rig rig;
    rig.ui->SetState(UIState::Gameplay);
    // Setting up the rig may already have written enable entries, so only the difference counts.
    const int before = rig.Enables();
    rig.ui->SetState(UIState::Gameplay);
    EXPECT_EQ(rig.Enables(), before + 1) << "hidden and shown again, so the HUD fades in anew";
}

TEST(UI, AValueOutsideTheStatesHidesAll) {
    Rig rig;
    // Pause is shown first so that there is an overlay to hide.
    rig.ui->SetState(UIState::Pause);
    rig.ui->SetState(static_cast<UIState>(42));
    EXPECT_TRUE(rig.Shown().empty());
}

} // namespace
} // namespace earshot
