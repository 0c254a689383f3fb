#pragma once
// What the builders of the menu scene's pages share while the scene is built: the services, the
// texts, the look, the navigation, and the actions only the top of the game may take (choose a
// level, switch scenes). Each page has its builder (MenuScene.cpp, MenuSettingsPages.cpp,
// MenuReadingPages.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/menus/MenuPageId.h"

namespace engine {
class Picture;
class SceneObject;
class World;
} // namespace engine

namespace earshot {

class Audio;
class Hats;
class Levels;
class MenuNavigator;
class MenuWidgets;
class PopUp;
class Preferences;
struct Level;
struct MenuPageTexts;
struct MenuTexts;
struct PageText;
struct PopUpText;

struct MenuBuild {
    engine::World& world;
    MenuWidgets& ui;
    MenuNavigator& nav;
    engine::SceneObject& canvas;
    const MenuTexts& texts;
    const MenuPageTexts& pages;
    Audio& audio;
    Preferences& prefs;
    Hats& hats;
    const Levels& levels;
    std::function<void(std::shared_ptr<const Level>)> startLevel;
    std::function<void()> reloadMenu;
    // The menu built anew (a new language, the other look), opening on the page given with the
    // focus on its control of that name (or on the page's first, when empty).
    std::function<void(MenuPageId, const std::string& control)> reloadMenuAt;
};

// A page with its title (and line), its MenuPage and its place in the navigation; the art, when
// given, behind it all.
engine::SceneObject& NewPage(MenuBuild& b, MenuPageId id, const char* name, const PageText& text,
                             std::shared_ptr<const engine::Picture> art = nullptr);
// The page's preferred elements, in order (DefaultAccessibleElement).
void Prefer(engine::SceneObject& page, std::vector<engine::SceneObject*> elements);
// The page's texts said with its title when it opens (MenuPage).
void Summarise(engine::SceneObject& page, std::vector<engine::SceneObject*> texts);
// A page to read: the arrow keys walk its texts line by line as well as its controls.
void ReadLineByLine(engine::SceneObject& page);
// A pop-up over the pages, hidden until shown; its close button (and Escape) closes it. A second
// button, when named, goes beside the first (the first stays where the focus lands).
PopUp& BuildPopUp(MenuBuild& b, const char* name, const PopUpText& text, const char* secondButton = nullptr,
                  std::function<void()> onSecond = nullptr);

void BuildOptionsPage(MenuBuild& b);
void BuildHatsPage(MenuBuild& b);
void BuildMusicRoomPage(MenuBuild& b);
void BuildEndlessPage(MenuBuild& b);
void BuildInstructionsPage(MenuBuild& b);
void BuildAboutPage(MenuBuild& b);
void BuildCreditsPage(MenuBuild& b);
void BuildKeysPage(MenuBuild& b);
void BuildSoundGalleryPage(MenuBuild& b);
// The Rumble switch and the Keys button, on the options page's list.
void AddControlsToOptions(MenuBuild& b, engine::SceneObject& page, engine::SceneObject& list);

} // namespace earshot
