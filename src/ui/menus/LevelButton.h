#pragma once
// One card of the level select: it shows the level's name and its stars (as pictures on the card's
// "Stars" row, earned ones first, or as glyphs in its text), and the screen reader reads "Level 1:
// The Cave Mouth, 3 stars" (tutorials have no number and no stars). A click starts the level through
// the handed-in start action.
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
class Picture;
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

    // The pictures of an earned and a missed star, for the images under the card's "Stars" child.
    struct StarPictures {
        std::shared_ptr<const engine::Picture> earned, missed;
    };
    // The name of the child whose images show the stars.
    static constexpr const char* STARS_CHILD = "Stars";
    // The words of the spoken label, in the player's language.
    struct Words {
        std::string number = "Level {0}: ";   // {0} the level's number
        std::string stars = "{0} stars";      // {0} the stars earned
    };

    explicit LevelButton(StartLevel startLevel, StarPictures pictures = {})
        : startLevel(std::move(startLevel)), pictures(std::move(pictures)) {}
    LevelButton(StartLevel startLevel, StarPictures pictures, Words words)
        : startLevel(std::move(startLevel)), pictures(std::move(pictures)), words(std::move(words)) {}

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
    void ShowStars(int earned);

    StartLevel startLevel;
    StarPictures pictures;
    Words words;
    engine::Weak<engine::Label> text;
    engine::Weak<engine::Button> button;
    std::shared_ptr<const Level> level;
    engine::ListenerHandle clickListener;
};

} // namespace earshot
