#pragma once
// One button of the level select: it shows the level's name and its stars as glyphs, and the screen
// reader reads "Level 1: The Cave Mouth, 3 stars" (tutorials have no number). A click starts the
// level through the handed-in start action.
//
// The visible text and the accessible label are formats configured on the button's template:
// visible {0} name, {1} star glyphs; accessible {0} number prefix, {1} name, {2} spoken stars.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/StarCategory.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
class Label;
class AccessibleElement;
} // namespace engine

namespace earshot {

struct Level;

class LevelButton : public engine::ComponentOf<LevelButton> {
public:
    using StartLevel = std::function<void(const std::shared_ptr<const Level>&)>;

    // The star glyph, U+2605 (a black five-pointed star), in UTF-8.
    static constexpr const char* STAR_GLYPH = "\xE2\x98\x85";
    // Levels before the first numbered one (the tutorials) do not count: Index 4 is "Level 1".
    static constexpr int LEVEL_NUMBER_OFFSET = 3;

    // The words of the spoken label, in the player's language.
    struct Words {
        std::string number = "Level {0}: ";   // {0} the level's number
        std::string stars = "{0} stars";      // {0} the stars earned
    };

    explicit LevelButton(StartLevel startLevel) : startLevel(std::move(startLevel)) {}
    LevelButton(StartLevel startLevel, Words words) : startLevel(std::move(startLevel)), words(std::move(words)) {}

    void Initialize(std::shared_ptr<const Level> level, StarCategory stars);

    const std::shared_ptr<const Level>& GetLevel() const { return level; }
    // The texts as filled (after Initialize).
    std::string VisibleText() const;
    std::string AccessibleText() const;

    // "Level 6: " or "" for a tutorial (any case of "TUTORIAL" at the start of the name).
    static std::string NumberPrefix(const Level& level, std::string_view format = "Level {0}: ");
    // The name with its line feeds removed.
    static std::string DisplayName(const Level& level);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleClick();

    StartLevel startLevel;
    Words words;
    engine::Weak<engine::Label> text;
    engine::Weak<engine::Button> button;
    std::shared_ptr<const Level> level;
    engine::ListenerHandle clickListener;
};

} // namespace earshot
