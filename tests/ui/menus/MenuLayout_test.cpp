// Where the controls of the menus' pages and of a run's overlays land, in both looks: each one the
// player can reach lies wholly on the screen (or in the part of its list that is scrolled into
// sight) and clear of every other, however much larger the high-contrast look draws their words.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "support/MenuWorld.h"
#include "support/StoryWorld.h"
#include "ui/menus/MenuNavigator.h"

namespace {

using testing_support::MenuWorld;
using testing_support::StoryWorld;

struct Look {
    const char* name;
    bool highContrast;
};
constexpr Look kLooks[] = {{"normal look", false}, {"high contrast", true}};

// The controls in sight under root that fall off the screen or overlap another, one line each.
std::string Misplaced(engine::SceneObject& root) {
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    std::vector<std::pair<std::string, engine::Rect>> placed;
    std::ostringstream out;
    for (auto* control : root.GetComponentsInChildren<engine::Selectable>()) {
        if (!control->IsActiveAndEnabled()) continue;
        const engine::Rect r = control->Object().GetComponent<engine::RectTransform>()->ScreenRect();
        const std::string name = control->Object().Name();
        if (auto* view = control->Object().GetComponentInParent<engine::ScrollView>()) {
            // A row of a list counts where it is scrolled into sight.
            if (view->ScreenRect().Intersect(r).h < r.h - 1) continue;
        }
        if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.Right() > screen.Right() + 1 || r.Bottom() > screen.Bottom() + 1) {
            out << name << " (" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ") is off the screen\n";
        }
        for (const auto& [other, at] : placed) {
            const engine::Rect both = at.Intersect(r);
            if (both.w > 1 && both.h > 1) out << name << " overlaps " << other << " by " << both.h << " px\n";
        }
        placed.emplace_back(name, r);
    }
    return out.str();
}

TEST(MenuLayout, EveryControlOfEveryPageIsOnTheScreenAndClearOfTheOthersInBothLooks) {
    struct Page {
        earshot::MenuPageId id;
        const char* object;
    };
    const Page pages[] = {{earshot::MenuPageId::Main, "Main Page"},
                          {earshot::MenuPageId::GameMode, "Game Mode Page"},
                          {earshot::MenuPageId::LevelSelect, "Level Select Page"},
                          {earshot::MenuPageId::Options, "Options Page"},
                          {earshot::MenuPageId::Hats, "Hats Page"},
                          {earshot::MenuPageId::Instructions, "Instructions Page"},
                          {earshot::MenuPageId::SoundGallery, "Sound Gallery Page"},
                          {earshot::MenuPageId::Keys, "Keys Page"}};
    for (const auto& look : kLooks) {
        // A returning player's menu: Continue first, so the main page has all of its buttons.
        MenuWorld w([&look](earshot::Preferences& p) {
            p.SetHighContrast(look.highContrast);
            p.SetStoryModeProgress(7);
            p.SetLevelsTriedProgress(7);
            p.SetEndlessUnlockedPopUpShown(true);
        });
        w.ToMenu();
        auto* nav = w.world.FindObjectOfType<earshot::MenuNavigator>();
        ASSERT_NE(nav, nullptr);
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(look.name) + ", " + page.object);
            if (page.id != earshot::MenuPageId::Main) nav->Open(page.id);
            w.Seconds(0.5);
            auto* o = w.world.Find(page.object);
            ASSERT_TRUE(o && o->ActiveInHierarchy());
            EXPECT_EQ(Misplaced(*o), "");
            if (page.id != earshot::MenuPageId::Main) nav->Back();
            w.Seconds(0.3);
        }
    }
}

TEST(MenuLayout, TheButtonsOfTheRunsOverlaysAreOnTheScreenAndClearOfEachOtherInBothLooks) {
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        StoryWorld w(StoryWorld::SimpleLevel());
        if (look.highContrast) {
            w.Prefs().SetHighContrast(true);
            w.Game()->Restart();
            w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
        }
        ASSERT_TRUE(w.UntilPlaying());
        // Each overlay shown in turn.
        auto* canvas = w.world.Find("Game UI");
        ASSERT_NE(canvas, nullptr);
        for (const char* name : {"Pause Overlay", "Dead Overlay", "Post Game Overlay", "Post Endless Overlay"}) {
            auto* overlay = canvas->FindChild(name);
            ASSERT_NE(overlay, nullptr) << name;
            overlay->SetActive(true);
            EXPECT_EQ(Misplaced(*overlay), "") << name;
            overlay->SetActive(false);
        }
    }
}

} // namespace
