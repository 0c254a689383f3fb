/*
 * Checks an autoplay bot's decisions without running a game: the tests fill in an AutoplayView by
 * hand, a snapshot of enemies, flying spells and timings, and compare the answer. A cast takes two
 * swipes, and the choosing flag tells which is due: the first picks an element by its place in
 * spellOrder, the second picks a lane, with Up standing for the middle. Targets gives the enemies
 * that still need a spell once those in flight are counted, and Decide turns the view into a
 * swipe, a hold or a wait. A default view is at the choosing step and past the cool-down, so a
 * test sets just what differs.
 */
#include "player/AutoplayPlanner.h"

#include <gtest/gtest.h>

namespace earshot {
namespace {

// Lives comes last here so that it can default to 1, though the struct takes it before the
// weaknesses. Fields not passed keep their defaults, so a test that needs hitsBeforeSwitch sets it
// afterwards.
AutoplayEnemy Foe(Lane lane, float distance, float seconds, std::vector<Element> weak, int lives = 1) {
    return AutoplayEnemy{lane, distance, seconds, lives, std::move(weak)};
}

TEST(AutoplayPlanner, ChoosesTheWeaknessOfTheMostUrgentEnemyByTheSpellOrder) {
    AutoplayView v;
    // The urgent enemy, 4 seconds away against 9, is listed second, so taking the first in the
    // list would give Left for earth and fail.
    v.enemies = {Foe(Lane::Left, 0.9f, 9, {Element::Earth}), Foe(Lane::Right, 0.5f, 4, {Element::Water})};
    // Initial order: Up fire, Right water, Down lightning, Left earth.
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Swipe(SwipeDirection::Right));
    // The enemies are unchanged; water now heads the order, so the same choice moves from Right to
    // Up.
    v.spellOrder = {Element::Water, Element::Earth, Element::Fire, Element::Lightning};
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Swipe(SwipeDirection::Up));
}

TEST(AutoplayPlanner, CastsTheChosenSpellIntoTheLaneItFitsOnceCooledDown) {
    AutoplayView v;
    // The middle enemy arrives first but is weak to fire, so the water spell in hand has to go
    // past it to the left lane.
    v.enemies = {Foe(Lane::Middle, 0.3f, 2, {Element::Fire}), Foe(Lane::Left, 0.8f, 6, {Element::Water})};
    v.choosing = false;
    v.chosen = Element::Water;
    v.secondsSinceCast = 0.2;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait()) << "inside the cool-down the cast would be lost";
    // The second argument is the time the swipe takes to lift: 0.2 + 0.3 lands exactly on 0.5 and
    // must wait, while 0.2 + 0.35 below clears it.
    EXPECT_EQ(AutoplayPlanner::Decide(v, 0.3), AutoplayMove::Wait())
        << "a swipe that would lift just at the end of the cool-down may land a frame inside it";
    EXPECT_EQ(AutoplayPlanner::Decide(v, 0.35), AutoplayMove::Swipe(SwipeDirection::Left))
        << "a swipe that lifts after the cool-down may begin before it ends";
    v.secondsSinceCast = 0.6;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Swipe(SwipeDirection::Left));
    v.secondsUntilCancel = 0.05;
    EXPECT_EQ(AutoplayPlanner::Decide(v, 0.1), AutoplayMove::Wait())
        << "the spell cancels itself before the swipe lands, which would then choose an element";
    // Puts the cancel far off again, so that the wait below can come from the unfit element alone.
    v.secondsUntilCancel = 1e9;
    v.chosen = Element::Lightning;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait()) << "a spell that fits no lane is never wasted";
}

// The ear-only bot may hold a spell chosen for an enemy it no longer hears: let go into an empty
// lane, it frees the hand for the enemy that waits; with no empty lane it is held as before.
TEST(AutoplayPlanner, AnUnfitChosenSpellIsLetGoIntoAnEmptyLaneOnlyWhenAskedAndAnEnemyWaits) {
    struct Case {
        const char* what;
        bool throwAway;
        std::vector<AutoplayEnemy> enemies;
        AutoplayMove expected;
    };
    const std::vector<Case> cases{
        {"the state bot keeps its rule", false, {Foe(Lane::Left, 0.5f, 3, {Element::Water})}, AutoplayMove::Wait()},
        {"into the middle, which is empty", true, {Foe(Lane::Left, 0.5f, 3, {Element::Water})},
         AutoplayMove::Swipe(SwipeDirection::Up)},
        {"into the one empty lane",
         true,
         {Foe(Lane::Middle, 0.5f, 3, {Element::Water}), Foe(Lane::Left, 0.6f, 4, {Element::Water})},
         AutoplayMove::Swipe(SwipeDirection::Right)},
        {"no lane is empty: a bad hit would be no better",
         true,
         {Foe(Lane::Middle, 0.5f, 3, {Element::Water}), Foe(Lane::Left, 0.6f, 4, {Element::Water}),
          Foe(Lane::Right, 0.7f, 5, {Element::Water})},
         AutoplayMove::Wait()},
        {"no enemy waits: nothing to free the hand for", true, {}, AutoplayMove::Wait()},
    };
    for (const auto& c : cases) {
        // secondsSinceCast stays at its default here, which has to count as cooled down for the
        // two swipe cases to pass.
        AutoplayView v;
        v.enemies = c.enemies;
        v.choosing = false;
        v.chosen = Element::Lightning;   // fits none of them
        v.throwAwayUnfit = c.throwAway;
        EXPECT_EQ(AutoplayPlanner::Decide(v), c.expected) << c.what;
        v.secondsSinceCast = 0.1;
        EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait()) << c.what << ": not inside the cool-down";
    }
}

TEST(AutoplayPlanner, SpellsInFlightAreHandedToTheNearestEnemiesFirst) {
    struct Case {
        const char* what;
        // A spell is written as lane, element, distance and the lives it takes; its distance is on
        // the same scale as an enemy's, so one at 0.5 has already passed an enemy at 0.3.
        std::vector<AutoplaySpell> spells;
        bool middleStillTargeted;
        float expectedMiddleSeconds;
    };
    const std::vector<Case> cases{
        {"nothing in flight: the near tank", {}, true, 3},
        {"one good spell leaves the tank one life", {{Lane::Middle, Element::Fire, 0.1f, 1}}, true, 3},
        {"two good spells finish the tank: the far one is next",
         {{Lane::Middle, Element::Fire, 0.1f, 1}, {Lane::Middle, Element::Fire, 0.2f, 1}}, true, 8},
        {"a wrong element is spent on the tank without damage",
         {{Lane::Middle, Element::Water, 0.2f, 1}, {Lane::Middle, Element::Fire, 0.1f, 1}}, true, 3},
        {"a spell in another lane changes nothing", {{Lane::Left, Element::Fire, 0.1f, 2}}, true, 3},
        {"three good spells finish both",
         {{Lane::Middle, Element::Fire, 0.1f, 1}, {Lane::Middle, Element::Fire, 0.15f, 1},
          {Lane::Middle, Element::Fire, 0.2f, 1}},
         false, 0},
        {"a spell already past the near enemy can only strike the far one",
         {{Lane::Middle, Element::Fire, 0.5f, 1}, {Lane::Middle, Element::Fire, 0.1f, 2}}, false, 0},
    };
    for (auto& c : cases) {
        AutoplayView v;
        // The far enemy is listed first, so the nearest-first order has to come from the
        // distances. The near one is the tank, with two lives.
        v.enemies = {Foe(Lane::Middle, 0.7f, 8, {Element::Fire}), Foe(Lane::Middle, 0.3f, 3, {Element::Fire}, 2)};
        v.spells = c.spells;
        auto targets = AutoplayPlanner::Targets(v);
        if (!c.middleStillTargeted) {
            EXPECT_TRUE(targets.empty()) << c.what;
            continue;
        }
        // Guards the index below; a failure here ends the whole test, so later cases do not run.
        ASSERT_EQ(targets.size(), 1u) << c.what;
        EXPECT_EQ(targets[0].lane, Lane::Middle) << c.what;
        EXPECT_FLOAT_EQ(targets[0].secondsToArrive, c.expectedMiddleSeconds) << c.what;
    }
}

TEST(AutoplayPlanner, ATricksterIsServedOnceTheSpellsInFlightMakeItJump) {
    // A trickster with three lives that jumps lanes at every good hit, an elemental behind it.
    AutoplayView v;
    AutoplayEnemy trickster = Foe(Lane::Middle, 0.4f, 3, {Element::Water}, 3);
    trickster.hitsBeforeSwitch = 1;
    v.enemies = {trickster, Foe(Lane::Middle, 0.8f, 9, {Element::Earth})};
    ASSERT_EQ(AutoplayPlanner::Targets(v).size(), 1u);
    EXPECT_FLOAT_EQ(AutoplayPlanner::Targets(v)[0].secondsToArrive, 3) << "nothing in flight: the trickster";

    // One hit reaches hitsBeforeSwitch, so the trickster counts as gone from the lane although two
    // of its three lives remain.
    v.spells = {{Lane::Middle, Element::Water, 0.1f, 1}};
    auto targets = AutoplayPlanner::Targets(v);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_FLOAT_EQ(targets[0].secondsToArrive, 9)
        << "one hit sends it to another lane, so a second water spell would only meet the elemental";

    // Zero means it does not jump: 3 lives less 1 in flight leaves 2, so it is still the target.
    v.enemies[0].hitsBeforeSwitch = 0;   // the same enemy, were it no trickster, needs all three
    EXPECT_FLOAT_EQ(AutoplayPlanner::Targets(v)[0].secondsToArrive, 3);
}

TEST(AutoplayPlanner, SkipsEnemiesWhoseWeaknessCannotBeChosen) {
    AutoplayView v;
    v.allowed = Element::Fire | Element::Water;
    v.enemies = {Foe(Lane::Left, 0.2f, 1, {Element::Earth}), Foe(Lane::Right, 0.6f, 5, {Element::Fire})};
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Swipe(SwipeDirection::Up));
    // Leaves just the earth enemy, whose weakness is outside the allowed set, so there is nothing
    // worth choosing.
    v.enemies.pop_back();
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait());
}

TEST(AutoplayPlanner, UsesTheSuperSpellWhenReadyAndCastsItOnlyWhereItHurts) {
    AutoplayView v;
    v.allowed = Element::Earth | Element::Fire | Element::Lightning | Element::Water | Element::Elementless;
    // Only the right enemy lists Elementless among its weaknesses; the left one is nearer but
    // can't be hurt by the super spell.
    v.enemies = {Foe(Lane::Right, 0.5f, 4, {Element::Water, Element::Elementless}),
                 Foe(Lane::Left, 0.4f, 3, {Element::Earth})};
    v.superReady = true;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Hold());

    // The state after the hold: the super spell is in hand and the next swipe picks its lane.
    v.superReady = false;
    v.superModeOn = true;
    v.choosing = false;
    v.chosen = Element::Elementless;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Swipe(SwipeDirection::Right))
        << "the left enemy is more urgent but shrugs off the super spell";
    v.secondsSinceCast = 0.1;
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait());
    v.secondsSinceCast = 1;
    // The cool-down is over by now, so the wait comes from the flying spell, which takes the right
    // enemy's single life and leaves no target that the super spell fits.
    v.spells = {{Lane::Right, Element::Elementless, 0.1f, 1}};
    EXPECT_EQ(AutoplayPlanner::Decide(v), AutoplayMove::Wait()) << "the flying spell already finishes it";
}

} // namespace
} // namespace earshot
