// Where the controls and texts of the menus' pages, their pop-ups and a run's overlays land, in both
// looks: each control the player can reach lies wholly on the screen (or in the part of its list
// that is scrolled into sight) and clear of every other, and each text's wrapped lines fit its box,
// on the screen and clear of the controls, however much larger the high-contrast look draws words.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "support/MenuWorld.h"
#include "support/StoryWorld.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/PopUp.h"

namespace {

using testing_support::MenuWorld;
using testing_support::StoryWorld;

struct Look {
    const char* name;
    bool highContrast;
};
constexpr Look kLooks[] = {{"normal look", false}, {"high contrast", true}};

// The texts in sight under root, outside the controls, that need more height for their wrapped
// lines than their box has, or whose box falls off the screen or into a control, one line each.
std::string Overflowing(engine::SceneObject& root) {
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    std::ostringstream out;
    for (auto* label : root.GetComponentsInChildren<engine::Label>()) {
        if (!label->IsActiveAndEnabled() || label->Text().empty()) continue;
        if (label->Object().GetComponentInParent<engine::Selectable>()) continue;   // a control's own words
        if (label->Object().GetComponentInParent<engine::ScrollView>()) continue;   // a list scrolls its rows
        const engine::Rect r = label->ScreenRect();
        const std::string name = "text \"" + label->Text().substr(0, 30) + "\"";
        if (const float needed = label->PreferredHeight(r.w); needed > r.h + 1) {
            out << name << " needs " << needed << " px of height, its box has " << r.h << "\n";
        }
        if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.Right() > screen.Right() + 1 || r.Bottom() > screen.Bottom() + 1) {
            out << name << " (" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ") is off the screen\n";
        }
        for (auto* control : root.GetComponentsInChildren<engine::Selectable>()) {
            if (!control->IsActiveAndEnabled()) continue;
            engine::Rect at = control->Object().GetComponent<engine::RectTransform>()->ScreenRect();
            // A row of a list counts where it is scrolled into sight.
            if (auto* view = control->Object().GetComponentInParent<engine::ScrollView>()) at = view->ScreenRect().Intersect(at);
            const engine::Rect both = at.Intersect(r);
            if (both.w > 1 && both.h > 1) out << name << " (" << r.y << " to " << r.Bottom() << ") runs into " << control->Object().Name() << " (" << at.y << " to " << at.Bottom() << ") by " << both.h << " px\n";
        }
    }
    return out.str();
}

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
        const char* object;           // the page's object, or the pop-up's shown over it
        bool popUp = false;
    };
    const Page pages[] = {{earshot::MenuPageId::Main, "Main Page"},
                          {earshot::MenuPageId::GameMode, "Game Mode Page"},
                          {earshot::MenuPageId::LevelSelect, "Level Select Page"},
                          {earshot::MenuPageId::Options, "Options Page"},
                          {earshot::MenuPageId::Hats, "Hats Page"},
                          {earshot::MenuPageId::Instructions, "Instructions Page"},
                          {earshot::MenuPageId::SoundGallery, "Sound Gallery Page"},
                          {earshot::MenuPageId::Keys, "Keys Page"},
                          {earshot::MenuPageId::MusicRoom, "Music Room Page"},
                          {earshot::MenuPageId::About, "About Page"},
                          {earshot::MenuPageId::Credits, "Credits Page"},
                          {earshot::MenuPageId::Options, "Music Muted Pop Up", true},
                          {earshot::MenuPageId::Options, "Reset Confirm Pop Up", true},
                          {earshot::MenuPageId::MusicRoom, "Volume Pop Up", true},
                          {earshot::MenuPageId::MusicRoom, "Locked Tracks Pop Up", true},
                          {earshot::MenuPageId::GameMode, "Endless Explained Pop Up", true},
                          {earshot::MenuPageId::GameMode, "Spoiler Pop Up", true},
                          {earshot::MenuPageId::Main, "Story Finished Pop Up", true},
                          {earshot::MenuPageId::Main, "Endless Unlocked Pop Up", true}};
    for (const auto& look : kLooks) {
        // A returning player's menu: Continue first, so the main page has all of its buttons.
        MenuWorld w([&look](earshot::Preferences& p) {
            p.SetHighContrast(look.highContrast);
            p.SetStoryModeProgress(7);
            p.SetLevelsTriedProgress(7);
            p.SetEndlessUnlockedPopUpShown(true);
            p.SetVolumePopUpShown(true);   // the music room's notices only where the table shows them
            p.SetMusicRoomPopUpShown(true);
        });
        w.ToMenu();
        auto* nav = w.world.FindObjectOfType<earshot::MenuNavigator>();
        ASSERT_NE(nav, nullptr);
        auto* canvas = w.world.Find("Menu Canvas");
        ASSERT_NE(canvas, nullptr);
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(look.name) + ", " + page.object);
            if (page.id != earshot::MenuPageId::Main) nav->Open(page.id);
            w.Seconds(0.5);
            if (page.popUp) {
                auto* popUp = canvas->FindChild(page.object);   // hidden, so found through its parent
                ASSERT_TRUE(popUp && popUp->GetComponent<earshot::PopUp>()) << page.object;
                popUp->GetComponent<earshot::PopUp>()->Show();
                w.Seconds(0.5);
            }
            auto* o = w.world.Find(page.object);
            ASSERT_TRUE(o && o->ActiveInHierarchy());
            EXPECT_EQ(Misplaced(*o), "");
            if (page.popUp) {
                EXPECT_EQ(Overflowing(*o), "");
            }
            if (page.popUp) {
                o->GetComponent<earshot::PopUp>()->Close();
                w.Seconds(0.3);
            }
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
