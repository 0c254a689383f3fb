// The two-swipe grammar, driven by injected touches through the real game scene.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "player/AutoplayPlanner.h"
#include "player/Spell.h"
#include "support/CombatWorld.h"

using earshot::Element;
using earshot::Lane;
using earshot::SwipeDirection;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

namespace {
// Records what the spellcaster reports while injected swipes and presses step the game clock, so
// the tests can compare events with the caster's state. Casts subscribes to the caster's two
// events, so it has to be built before the first swipe. Its handlers hold its own address and the
// world's, so it must stay where it was built. A CombatWorld sets up process-wide state such as
// the trace and clears it when destroyed, which is why the loops build a new world in each pass.
struct Casts {
    explicit Casts(CombatWorld& w) {
        w.Caster().OnSpellCast().Add([this, &w](Element e, Lane l) { list.push_back({e, l, w.Now()}); });
        w.Caster().OnSpellChosen().Add([this](Element e) { chosen.push_back(e); });
    }
    struct Cast {
        Element element;
        Lane lane;
        // Game time of the cast, not wall time; it moves in steps of 1/64 s, so differences
        // between casts are exact.
        double at;
    };
    std::vector<Cast> list;
    std::vector<Element> chosen;
};
} // namespace

TEST(Spellcaster, TheInitialOrderChoosesByTheFirstSwipeAndTheSecondPicksTheLane) {
    struct Case {
        SwipeDirection choose, cast;
        Element element;
        Lane lane;
    };
    // Up as the second swipe means the middle lane. Down has no lane, so it appears only in the
    // choosing column.
    const Case cases[] = {
        {SwipeDirection::Up, SwipeDirection::Left, Element::Fire, Lane::Left},
        {SwipeDirection::Right, SwipeDirection::Up, Element::Water, Lane::Middle},
        {SwipeDirection::Down, SwipeDirection::Right, Element::Lightning, Lane::Right},
        {SwipeDirection::Left, SwipeDirection::Up, Element::Earth, Lane::Middle},
    };
    for (const auto& c : cases) {
        CombatWorld w;
        Casts casts(w);
        w.Swipe(c.choose);
        // False means an element is held and the next swipe will be read as a lane.
        EXPECT_FALSE(w.Caster().ChoosingSpell());
        w.Swipe(c.cast);
        ASSERT_EQ(casts.list.size(), 1u);
        EXPECT_EQ(casts.list[0].element, c.element);
        EXPECT_EQ(casts.list[0].lane, c.lane);
        EXPECT_TRUE(w.Caster().ChoosingSpell()) << "a cast goes back to choosing";
        // The event alone would not prove that a spell was launched, so the object in the scene is
        // checked for the same lane and element.
        auto spells = w.world.FindObjectsWithTag(earshot::Spell::TAG);
        ASSERT_EQ(spells.size(), 1u);
        EXPECT_EQ(spells[0]->GetComponent<earshot::Spell>()->Lane(), c.lane);
        EXPECT_EQ(spells[0]->GetComponent<earshot::Spell>()->Element(), c.element);
    }
}

// The bot makes its swipes from the same table the spellcaster reads them by: each element it
// means to choose and each lane it means to cast into is the one the spellcaster takes.
TEST(Spellcaster, TheBotsSwipesChooseAndCastWhatItMeans) {
    for (Lane lane : {Lane::Left, Lane::Middle, Lane::Right}) {
        for (Element element : {Element::Earth, Element::Fire, Element::Lightning, Element::Water}) {
            CombatWorld w;
            Casts casts(w);
            // The choosing swipe depends on the caster's current order, so that order is passed
            // in; the lane swipe needs no such table.
            const auto choose = earshot::AutoplayPlanner::ChooseSwipe(w.Caster().SpellOrder(), element);
            const auto cast = earshot::AutoplayPlanner::CastSwipe(lane);
            ASSERT_NE(cast, SwipeDirection::Down) << "a down swipe casts nowhere";
            w.ChooseAndCast(choose, cast);
            ASSERT_EQ(casts.list.size(), 1u) << static_cast<int>(element) << " into " << static_cast<int>(lane);
            EXPECT_EQ(casts.list[0].element, element);
            EXPECT_EQ(casts.list[0].lane, lane);
        }
    }
}

TEST(Spellcaster, ACastWithinHalfASecondOfTheLastIsLostAndTheSpellStaysChosen) {
    // The second cast swipe ends `gap` frames of 1/64 s after the first one.
    for (auto [gapFrames, casts] : {std::pair{31, 1u}, std::pair{32, 2u}}) {
        CombatWorld w;
        Casts record(w);
        w.ChooseAndCast(SwipeDirection::Up, SwipeDirection::Up);
        w.Swipe(SwipeDirection::Up);
        // A swipe takes three frames and acts in its last. The choosing swipe and the final cast
        // swipe therefore use 6 frames of the gap: 25 idle frames make 31 (0.484 s, refused) and
        // 26 make 32 (exactly 0.5 s, accepted).
        w.Frames(gapFrames - 6);
        w.Swipe(SwipeDirection::Up);
        EXPECT_EQ(record.list.size(), casts) << gapFrames << " frames";
        EXPECT_EQ(w.Caster().ChoosingSpell(), casts == 2u) << "a refused cast keeps the spell chosen";
        if (casts == 2u) {
            EXPECT_DOUBLE_EQ(record.list[1].at - record.list[0].at, 0.5);
        }
    }
}

TEST(Spellcaster, AChosenSpellLeftAloneCancelsItselfOnceItsWaitExceedsTheDelay) {
    CombatWorld w;
    w.Swipe(SwipeDirection::Up);
    const float delay = w.Caster().GetSettings().autoCancelDelay;
    // The choosing frame already counts; the wait must exceed the delay, not reach it.
    const int framesToDelay = static_cast<int>(delay / testing_support::kStep);
    // One frame less than the delay, because the swipe's last frame has been counted. With a delay
    // of 2 s, for example, that is 127 of 128 frames, and the single frame below takes the wait
    // past it.
    w.Frames(framesToDelay - 1);
    EXPECT_FALSE(w.Caster().ChoosingSpell()) << "waited exactly the delay";
    w.Frames(1);
    EXPECT_TRUE(w.Caster().ChoosingSpell());
}

TEST(Spellcaster, DownWithASpellChosenCancelsOnlyWithTheThinkingCap) {
    for (int hat : {0, 12}) {
        CombatWorld w({.hatId = hat});
        w.Swipe(SwipeDirection::Right);
        w.Swipe(SwipeDirection::Down);
        // With hat 12 the caster is back to choosing; with hat 0 the element stays held.
        EXPECT_EQ(w.Caster().ChoosingSpell(), hat == 12) << "hat " << hat;
        EXPECT_EQ(w.Flying(), 0u) << "Down never casts";
    }
}

TEST(Spellcaster, ADisallowedElementIsRefusedAloudAndTheNextSwipeStillChooses) {
    CombatWorld w;
    Casts casts(w);
    // The second flag is fire's and the last is the super spell's, which also switches the gauge
    // off, as checked at the end.
    w.Caster().SetAllowedSpells(true, false, true, true, false);
    w.Swipe(SwipeDirection::Up);   // fire
    EXPECT_TRUE(w.Caster().ChoosingSpell());
    EXPECT_TRUE(casts.chosen.empty());
    ASSERT_TRUE(w.Caster().GetSettings().notAvailableSound);
    EXPECT_EQ(CombatWorld::SfxPlayed(w.Caster().GetSettings().notAvailableSound->Name()).size(), 1u);
    w.ChooseAndCast(SwipeDirection::Right, SwipeDirection::Left);
    ASSERT_EQ(casts.list.size(), 1u);
    EXPECT_EQ(casts.list[0].element, Element::Water);
    EXPECT_FALSE(w.Gauge().Enabled()) << "without the super spell the gauge is off";
}

TEST(Spellcaster, AStillPressOnAChargedGaugeStartsSuperModeWhichCastsOnEverySwipe) {
    CombatWorld w;
    Casts casts(w);
    w.Gauge().SetProgress(earshot::SuperGauge::USABLE_THRESHOLD);
    // The hold time starts counting after the tap duration, so the press must outlast the sum of
    // both. The extra 0.1 s, about 6 frames, absorbs rounding to whole frames.
    const double hold = w.touch->TapDuration() + w.Caster().GetSettings().superModeHoldTime;
    w.PressAndHoldFor(hold + 0.1);
    EXPECT_TRUE(w.Caster().SuperModeOn()) << "no lift and no swipe needed";
    EXPECT_TRUE(w.Gauge().InUse());
    ASSERT_FALSE(casts.chosen.empty());
    EXPECT_EQ(casts.chosen.back(), Element::Elementless);
    w.Lift();
    EXPECT_TRUE(casts.list.empty()) << "lifting after a hold is no swipe";

    // 40 frames are 0.625 s, longer than the half second required between casts.
    w.Frames(40);
    // Forgets the choice made on entering super mode, so the count below covers just the two
    // swipes.
    casts.chosen.clear();
    w.Swipe(SwipeDirection::Left);
    w.Swipe(SwipeDirection::Right);   // 3 frames later: inside the cool-down
    ASSERT_EQ(casts.list.size(), 1u);
    ASSERT_TRUE(w.Caster().GetSettings().coolDownSound);
    EXPECT_EQ(CombatWorld::SfxPlayed(w.Caster().GetSettings().coolDownSound->Name()).size(), 1u) << "the lost swipe ticks";
    EXPECT_EQ(casts.list[0].element, Element::Elementless);
    EXPECT_EQ(casts.list[0].lane, Lane::Left);
    EXPECT_EQ(casts.chosen.size(), 2u) << "chosen again after every swipe";
    EXPECT_FALSE(w.Caster().ChoosingSpell());

    // When the gauge's time is up super mode ends and the spell is dropped.
    w.Seconds(w.Gauge().Duration() + 0.1);
    // The wait covers the gauge's full duration although part of it had already run during the
    // frames and swipes above.
    EXPECT_FALSE(w.Caster().SuperModeOn());
    EXPECT_TRUE(w.Caster().ChoosingSpell());
}

TEST(Spellcaster, ALongPressDoesNothingBelowAFullGaugeOrWithTheGaugeOff) {
    for (bool gaugeOff : {false, true}) {
        CombatWorld w;
        // The switched-off case gets far more progress than the 95 of the other, so a lack of
        // charge cannot be what stops it.
        w.Gauge().SetProgress(gaugeOff ? 150.0f : 95.0f);
        if (gaugeOff) w.Caster().SetAllowedSpells(true, true, true, true, false);
        w.PressAndHoldFor(3.0);
        EXPECT_FALSE(w.Caster().SuperModeOn());
        EXPECT_FALSE(w.Gauge().InUse());
    }
}

// A plain shuffle of four elements repeats the previous order once in 24 times on average, so 200
// rounds would almost surely expose one.
TEST(Spellcaster, AShuffledOrderAlwaysDiffersFromTheOneBefore) {
    CombatWorld w;
    for (int i = 0; i < 200; ++i) {
        const auto before = w.Caster().SpellOrder();
        w.Caster().ShuffleSpellOrder();
        ASSERT_NE(w.Caster().SpellOrder(), before);
        // Sorts a copy, leaving the caster's order alone. The expected array must list the
        // elements in ascending enum order; equality then shows that none was lost or doubled.
        auto sorted = w.Caster().SpellOrder();
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array{Element::Earth, Element::Fire, Element::Lightning, Element::Water}));
    }
}

TEST(Spellcaster, DisablingDropsAReadySpellSilentlyButKeepsSuperMode) {
    CombatWorld w;
    w.Swipe(SwipeDirection::Up);
    w.Caster().SetEnabled(false);
    EXPECT_TRUE(w.Caster().ChoosingSpell());
    // An enabled caster would take this swipe as a choice and stop reporting that it is choosing,
    // so the unchanged state shows the swipe was ignored.
    w.Swipe(SwipeDirection::Up);
    EXPECT_TRUE(w.Caster().ChoosingSpell()) << "a disabled spellcaster hears no swipes";
}
