/*
 * Checks what a level select button shows, speaks and starts for the level it is given. Each case
 * builds a fresh world with the button's object, its text child and its accessible element, adds
 * the LevelButton, and calls Initialize with a level and a set of star flags; the texts are read
 * back only after that. The first test has no row of star images, so earned stars must appear as
 * glyphs in the text. The second adds three images and two pictures, and the stars must appear
 * there instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Level.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/scene/World.h"
#include "engine/draw/Picture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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
    // The callback keeps the caller's pointer, so the variable behind it must still exist when the
    // button is clicked.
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
    // An ordinary level is spoken with its index less 3 (4 gives Level 1, 9 gives Level 6), a
    // tutorial's name gets no prefix in whatever case it is written, and a line feed is dropped.
    // Stars are the bits set in the flags, so 7 is three and 5 is two. The last row carries an
    // unlock text, and neither glyphs nor a count appear although its flags are 7.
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
        // Both sides are shared pointers, so this holds only if the callback got this very object,
        // not an equal copy.
        EXPECT_EQ(started, level) << "a click starts the button's level";
    }
}

// The card's row of star pictures: earned ones first, then missed ones, and none at all for a level
// that gives no stars; the spoken label says the same count.
TEST(LevelButton, TheCardShowsItsStarsAsPicturesEarnedFirstAndALevelWithoutStarsHidesThem) {
    const auto earned = std::make_shared<engine::Picture>(1, 1);
    const auto missed = std::make_shared<engine::Picture>(2, 2);
    struct Case {
        std::string name;
        int index;
        std::string unlock;
        int flags;
        bool shown;
        int earnedCount;
    };
    // Flags 6 sets two bits but not the lowest, so that row shows that the pictures follow the
    // count, filling from the first image, and not the position of each bit.
    const std::vector<Case> cases{{"Three", 4, "", 7, true, 3},
                                  {"Two", 5, "", 6, true, 2},
                                  {"None", 6, "", 0, true, 0},
                                  {"Tutorial 1: Listen", 1, "Lightning and Earth", 7, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto& o = world.CreateObject("Level Button");
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::Button>();
        world.CreateObject("Text", &o).AddComponent<engine::Label>("{0}");
        auto& stars = world.CreateObject(LevelButton::STARS_CHILD, &o);
        std::vector<engine::Image*> images;
        for (int i = 0; i < 3; ++i) images.push_back(&world.CreateObject("Star", &stars).AddComponent<engine::Image>());
        o.AddComponent<engine::AccessibleElement>("{0}{1}, {2}", engine::AccessibleRole::Button);
        auto& button = o.AddComponent<LevelButton>([](const std::shared_ptr<const Level>&) {},
                                                   LevelButton::StarPictures{earned, missed});
        auto level = std::make_shared<Level>();
        level->Name = c.name;
        level->Index = c.index;
        level->Unlock = c.unlock;
        button.Initialize(level, static_cast<StarCategory>(c.flags));
        EXPECT_EQ(stars.ActiveSelf(), c.shown);
        EXPECT_EQ(button.VisibleText(), c.name) << "the stars are pictures, not glyphs in the text";
        if (!c.shown) continue;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i]->GetPicture(), i < c.earnedCount ? earned : missed) << "star " << i + 1;
        EXPECT_NE(button.AccessibleText().find(std::to_string(c.earnedCount) + " stars"), std::string::npos) << button.AccessibleText();
    }
}

} // namespace
