#pragma once
// The building blocks of the menu scene's pages, with the menu's look: a full-screen page with its
// title, a column of buttons, a "Back" button at the bottom. Sizes follow the screen's width and
// height at the time the scene is built; rows stretch with the page.
#include <functional>
#include <memory>
#include <string>

#include "engine/draw/Color.h"

namespace engine {
class Button;
class Label;
class Picture;
class SceneObject;
class World;
} // namespace engine

namespace earshot {

class Audio;
class MenuNavigator;
struct MenuTexts;

class MenuWidgets {
public:
    // Title row height and the button rows' height and spacing, in pixels.
    static constexpr float TITLE_TOP = 40, TITLE_HEIGHT = 90, TITLE_SIZE = 44;
    static constexpr float ROW_HEIGHT = 72, ROW_SPACING = 14, BUTTON_TEXT_SIZE = 30, TEXT_SIZE = 28;
    static constexpr float SIDE_INSET = 48;
    static constexpr const char* CLICK_SFX = "Button Click";

    // highContrast: the low-vision look (a plain black ground; the rest is laid over the built
    // pages by HighContrastLook).
    MenuWidgets(engine::World& world, Audio& audio, const MenuTexts& texts, bool highContrast = false);

    bool HighContrast() const { return highContrast; }
    engine::Color Text() const { return text; }
    engine::Color Background() const { return background; }
    engine::Color PopUpPanel() const { return popUpPanel; }

    // A page under parent: full screen, a menu group for the arrow keys, its title on top, and
    // behind everything the art when one is given (stretched over the page).
    engine::SceneObject& Page(engine::SceneObject& parent, const std::string& name, const std::string& title,
                              std::shared_ptr<const engine::Picture> art = nullptr);
    // A wrapped line of text under the title (a page's description, a pop-up's text).
    engine::Label& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, float top, float height);
    // A column that stacks its buttons from top, across the page less the side insets.
    engine::SceneObject& Column(engine::SceneObject& parent, float top);
    // A button in a column (or anywhere), with the click sound for players without the reader.
    engine::Button& MakeButton(engine::SceneObject& parent, const std::string& text, std::function<void()> onClick);
    // "Back" at the bottom of a page.
    engine::Button& BackButton(engine::SceneObject& page, MenuNavigator& navigator);

private:
    engine::World& world;
    Audio& audio;
    const MenuTexts& texts;
    bool highContrast;
    engine::Color text, background, popUpPanel;
};

} // namespace earshot
