#pragma once
// One page of the menu scene: when it opens, the screen reader says its title (and the line that
// follows it, when the page has one), so a player who cannot see the screen knows where they are.
// The page's DefaultAccessibleElement then reads the preferred control after the title.
//
// A page may name texts that matter enough to be heard at once (the high score, the worn hat and
// what it does): they are said with the title, as the page's own components have filled them in
// that frame.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"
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
    // The texts said after the title and line, in order (each object's accessible text).
    void SetSummary(std::vector<engine::SceneObject*> texts);
    // The title and the line as one text ("Hats. Here you will choose ..."), then the summary's texts.
    std::string SpokenTitle() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    engine::Routine SpeakAtEndOfFrame();
    Settings settings;
    std::vector<engine::Weak<engine::SceneObject>> summary;
};

} // namespace earshot
