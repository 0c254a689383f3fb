/*
 * Checks one level button at a time against a table: each row builds a button in an empty world,
 * gives it a level and star flags, and compares the text shown and the text spoken with the row.
 * The row then clicks the button, and the callback handed over at construction records the level
 * that was started. World, level and recorder are made anew for each row, so no state passes
 * between rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Level.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menus/LevelButton.h"

namespace {

using earshot::Level;
using earshot::LevelButton;
using earshot::StarCategory;

// A level button as the level select's template makes it.
LevelButton& MakeButton(engine::World& world, std::shared_ptr<const Level>* started) {
    auto& o = world.CreateObject("Level Button");
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Button>();
    auto& text = world.CreateObject("Text", &o);
    text.AddComponent<engine::Label>("{0}   {1}");
    o.AddComponent<engine::AccessibleElement>("{0}{1}, {2}", engine::AccessibleRole::Button);
    // The callback writes through the caller's pointer, so what it points to must still exist when
    // the button is clicked.
    return o.AddComponent<LevelButton>([started](const std::shared_ptr<const Level>& l) { *started = l; });
}

TEST(LevelButton, NamesPrefixesAndStarsAreShownAndSpokenAsTheLevelHasThem) {
    const std::string star = LevelButton::STAR_GLYPH;
    struct Case {
        std::string name;
        int index;
        std::string unlock;
        int flags;
        std::string shown, spoken;
    };
    // The spoken number is the index less three: index 4 is Level 1 and 9 is Level 6. Each set bit
    // of the flags is a star, so 7 gives three and 5 gives two. The last row has an unlock text
    // and gets no stars in either text, although its flags are 7.
    const std::vector<Case> cases{
        {"The Cave Mouth", 4, "", 7, "The Cave Mouth   " + star + star + star, "Level 1: The Cave Mouth, 3 stars"},
        {"Two\nWords", 9, "", 5, "TwoWords   " + star + star, "Level 6: TwoWords, 2 stars"},
        {"Echoes", 5, "", 0, "Echoes", "Level 2: Echoes, 0 stars"},
        {"tUtOrIaL 2: Elements", 2, "", 0, "tUtOrIaL 2: Elements", "tUtOrIaL 2: Elements, 0 stars"},
        {"Tutorial 1: Listen", 1, "Lightning and Earth", 7, "Tutorial 1: Listen", "Tutorial 1: Listen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        std::shared_ptr<const Level> started;
        LevelButton& button = MakeButton(world, &started);
        auto level = std::make_shared<Level>();
        level->Name = c.name;
        level->Index = c.index;
        level->Unlock = c.unlock;
        button.Initialize(level, static_cast<StarCategory>(c.flags));
        EXPECT_EQ(button.VisibleText(), c.shown);
        EXPECT_EQ(button.AccessibleText(), c.spoken);
        button.GetComponent<engine::Button>()->Click();
        EXPECT_EQ(started, level) << "a click starts the button's level";
    }
}

} // namespace
