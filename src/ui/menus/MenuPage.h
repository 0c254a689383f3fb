#pragma once
// One page of the menu scene: when it opens, the screen reader says its title (and the line that
// follows it, when the page has one), so a player who cannot see the screen knows where they are.
// The page's DefaultAccessibleElement then reads the preferred control after the title.
#include <string>

#include "engine/scene/Component.h"
#include "ui/menus/MenuPageId.h"

namespace earshot {

class MenuPage : public engine::ComponentOf<MenuPage> {
public:
    struct Settings {
        MenuPageId id = MenuPageId::Main;
        std::string title;
        std::string line;   // said after the title; empty for none
    };

    explicit MenuPage(Settings settings) : settings(std::move(settings)) {}

    MenuPageId Id() const { return settings.id; }
    const Settings& GetSettings() const { return settings; }
    // The title and the line as one text ("Hats. Here you will choose ...").
    std::string SpokenTitle() const;

protected:
    void OnEnable() override;

private:
    Settings settings;
};

} // namespace earshot
