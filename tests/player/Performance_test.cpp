// The performance tracker and the score: rating, chain and combo, points and stars.
#include <gtest/gtest.h>

#include "core/StarCategoryHelper.h"
#include "support/CombatWorld.h"

using earshot::PerformanceAction;
using earshot::StarCategory;
using testing_support::CombatOptions;
using testing_support::CombatWorld;

// Records hits on a freshly built combat world and checks what the tracker and the score make of
// them. RecordAction updates the chain, combo, counts and rating before it calls its listeners,
// and the score then draws on the combo level and the rating. Order matters: good hits recorded
// before AddPoints raise what it pays, and lives and misses must be in place before
// CalculateStarRating. In the first test two bad hits at 1 and three misses at 0.5 give 3.5, while
// good hits add nothing.
TEST(Performance, TheRatingSumsThePenaltiesOfBadAndMissedHits) {
    CombatWorld w;
    auto& p = w.Performance();
    for (auto a : {PerformanceAction::BadHit, PerformanceAction::GoodHit, PerformanceAction::MissedHit,
                   PerformanceAction::BadHit, PerformanceAction::MissedHit, PerformanceAction::GoodHit,
                   PerformanceAction::MissedHit}) {
        p.RecordAction(a);
    }
    EXPECT_FLOAT_EQ(p.GetRating(), 3.5f);
    EXPECT_EQ(p.Count(PerformanceAction::GoodHit), 2);
}

TEST(Performance, TheComboRisesAtMostOneLevelPerHitAndAnyMissResetsIt) {
    CombatWorld w;
    auto& p = w.Performance();
    std::vector<int> seen;   // listeners see the updated chain and combo
    p.OnPerformanceAction().Add([&](PerformanceAction) { seen.push_back(p.Combo()); });
    // The shipped thresholds begin 3, 6, 10.
    for (int i = 0; i < 8; ++i) p.RecordAction(PerformanceAction::GoodHit);
    // The third hit brings the chain to 3 and the combo to 1, the sixth brings them to 6 and 2,
    // and the eighth is still short of 10.
    EXPECT_EQ(seen, (std::vector{0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(p.Chain(), 8);
    p.RecordAction(PerformanceAction::MissedHit);
    EXPECT_EQ(p.Combo(), 0);
    EXPECT_EQ(p.Chain(), 0);
}

TEST(Performance, TheComboStopsOneBelowTheNumberOfThresholds) {
    CombatWorld w;
    auto& p = w.Performance();
    for (int i = 0; i < 200; ++i) p.RecordAction(PerformanceAction::GoodHit);
    // The combo stops at the last valid index of the threshold list, so a list of five would give
    // a top level of 4.
    EXPECT_EQ(p.Combo(), static_cast<int>(p.GetSettings().comboThresholds.size()) - 1);
}

TEST(Score, AddPointsRoundsHalvesToEvenAddsTheHatBonusAndKeepsMultiplesOfFive) {
    struct Case {
        int goodHitsFirst;   // sets the combo level (3 good hits: level 1)
        float bonus;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 100, 200}, {3, 0, 100, 250}, {6, 0, 100, 300}, {0, 0.5f, 100, 250},
        {3, 0, 50, 120},   // b = 62 (62.5 to even), c = 62: 124, down to 120
        {0, 0, -40, 0},
    };
    for (const auto& c : cases) {
        // A story run keeps the set-up hits from scoring; in an endless run they would add points
        // of their own to the expected total.
        CombatWorld w({.endless = false, .hatScoreBonus = c.bonus});
        for (int i = 0; i < c.goodHitsFirst; ++i) w.Performance().RecordAction(PerformanceAction::GoodHit);
        // A combo level is worth a quarter more: at level 1, 100 becomes 125, and two such parts
        // make 250. A negative amount leaves the score at 0.
        w.gm->Score().AddPoints(c.amount);
        EXPECT_EQ(w.gm->Score().Points(), c.expected) << c.amount << " at " << c.goodHitsFirst << " hits, bonus " << c.bonus;
    }
}

TEST(Score, GoodHitsScoreInEndlessRunsOnly) {
    for (bool endless : {false, true}) {
        CombatWorld w({.endless = endless});
        w.Performance().RecordAction(PerformanceAction::GoodHit);
        w.Performance().RecordAction(PerformanceAction::BadHit);
        EXPECT_EQ(w.gm->Score().Points(), endless ? 200 : 0);
    }
}

TEST(Score, TheStarRatingCountsLivesAndTheLevelsPerformanceLimit) {
    struct Case {
        int livesLost;
        int misses;   // 0.5 each
        int stars;
        StarCategory rating;
    };
    const Case cases[] = {
        {0, 7, 3, StarCategory::LevelPassed | StarCategory::Lives | StarCategory::Performance},
        {1, 7, 2, StarCategory::LevelPassed | StarCategory::Performance},
        {0, 8, 2, StarCategory::LevelPassed | StarCategory::Lives},
    };
    for (const auto& c : cases) {
        CombatWorld w;
        auto level = std::make_shared<earshot::Level>(*w.Run().level);
        // The limit is inclusive: seven misses make 3.5 and keep the performance star, eight make
        // 4.0 and lose it. The change goes into a copy, so the level object the run began with
        // stays as it was.
        level->BadPerformanceThreshold = 3.5f;
        w.Run().level = level;
        w.player->SetLives(3);
        w.player->TakeDamage(c.livesLost);
        for (int i = 0; i < c.misses; ++i) w.Performance().RecordAction(PerformanceAction::MissedHit);
        const StarCategory rating = w.gm->Score().CalculateStarRating();
        EXPECT_EQ(rating, c.rating);
        EXPECT_EQ(earshot::StarCategoryHelper::CalculateStarCount(rating), c.stars);
    }
}

TEST(Performance, EachOutcomeHasItsOwnSoundSoAMissIsHeardToo) {
    CombatWorld w;
    auto& p = w.Performance();
    p.RecordAction(PerformanceAction::GoodHit);
    p.RecordAction(PerformanceAction::BadHit);
    p.RecordAction(PerformanceAction::MissedHit);
    EXPECT_EQ(CombatWorld::SfxPlayed("Good Hit 01").size(), 1u);
    EXPECT_EQ(CombatWorld::SfxPlayed("Bad Hit").size(), 1u);
    EXPECT_EQ(CombatWorld::SfxPlayed("Missed Hit").size(), 1u);
}
