/*
 * Pins down small value types and their helpers: star and element flags, lane names and the action
 * codes. Most checks are plain comparisons; the two draw tests seed the shared random generator
 * themselves, so neither depends on what ran before.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/ElementHelper.h"
#include "core/Lane.h"
#include "core/PerformanceAction.h"
#include "core/StarCategoryHelper.h"
#include "engine/math/Random.h"

using namespace earshot;

TEST(StarCategoryHelper, CountsEverySetBit) {
    struct Case {
        int flags;
        int stars;
    };
    // The count goes by bits, not by named categories: 8 lies outside the three categories and
    // still counts as one, and -1 has all 32 bits set.
    const Case cases[] = {{0, 0}, {1, 1}, {1 | 4, 2}, {7, 3}, {6, 2}, {8, 1}, {15, 4}, {-1, 32}};
    for (auto c : cases)
        EXPECT_EQ(StarCategoryHelper::CalculateStarCount(static_cast<StarCategory>(c.flags)), c.stars) << c.flags;
    EXPECT_EQ(StarCategoryHelper::CalculateStarCount(StarCategory::LevelPassed | StarCategory::Performance), 2);
    EXPECT_EQ(StarCategoryHelper::StarCategoryLength(), 3);
}

TEST(ElementHelper, ListsKeepTheirOrder) {
    EXPECT_EQ(ElementHelper::Elements(), (std::array{Element::Earth, Element::Elementless, Element::Fire,
                                                     Element::Lightning, Element::Water}));
    EXPECT_EQ(ElementHelper::MainElements(),
              (std::array{Element::Fire, Element::Water, Element::Lightning, Element::Earth}));
}

TEST(ElementHelper, RandomMainElementIsUniformAndNeverElementless) {
    engine::Random::Seed(1234);
    std::map<Element, int> seen;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) ++seen[ElementHelper::GetRandomElement(true)];
    EXPECT_EQ(seen.count(Element::Elementless), 0u);
    // Stops here if an element is missing, since the loop below looks only at elements that were
    // drawn.
    ASSERT_EQ(seen.size(), 4u);
    // With 40000 draws each element should come up 10000 times, give or take 1000.
    for (auto [e, n] : seen) EXPECT_NEAR(n, draws / 4, draws / 40) << static_cast<int>(e);
}

TEST(ElementHelper, RandomElementCanBeAnyOfTheFive) {
    engine::Random::Seed(99);
    std::map<Element, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[ElementHelper::GetRandomElement(false)];
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Vocabulary, ValuesThatOtherCodeRelyOn) {
    // A hit is turned around by flipping the lowest bit.
    EXPECT_EQ(static_cast<PerformanceAction>(static_cast<int>(PerformanceAction::BadHit) ^ 1), PerformanceAction::GoodHit);
    // Five single, distinct bits add up to 1 + 2 + 4 + 8 + 16 = 31; two elements sharing a bit
    // would give less.
    EXPECT_EQ(static_cast<int>(Element::Earth | Element::Elementless | Element::Fire | Element::Lightning | Element::Water), 31);
    EXPECT_TRUE(HasFlag(Element::Fire | Element::Water, Element::Water));
    EXPECT_FALSE(HasFlag(Element::Fire | Element::Water, Element::Earth));
    EXPECT_EQ(LaneFromName("Right"), Lane::Right);
    EXPECT_EQ(LaneFromName("right"), std::nullopt) << "lane names are exact";
}
