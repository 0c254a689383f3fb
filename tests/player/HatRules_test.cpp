// The hat rules' table: what each hat changes in a fresh endless level, and which rules hold in
// which runs. What a rule does in play is tested where it acts (the gauge, the spellcaster, the
// player's lives, the endless director, the night hood's camera) and through the executable.
#include "player/HatRules.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Level.h"
#include "core/HatId.h"

namespace {

using earshot::HatId;
using earshot::HatNumber;
using earshot::HatRules;

TEST(HatRules, TheWornHatChangesTheFreshEndlessLevel) {
    struct Case {
        HatId hat;
        int lives;
        bool super, shuffle, hide, charged;
        std::string music;
    };
    for (const Case& c : {Case{HatId::ApprenticeCap, 3, true, false, false, false, "Tune"},
                         Case{HatId::SecondChances, 5, true, false, false, false, "Tune"},
                         Case{HatId::StarKeeperHorns, 1, true, false, false, false, "Tune"},
                         Case{HatId::OldSoldiersHelm, 7, false, false, false, false, "Tune"},
                         Case{HatId::TrickstersHood, 3, true, true, true, false, "Tune"},
                         Case{HatId::ChargedCrown, 3, true, false, false, true, "Tune"},
                         Case{HatId::ComposersBeret, 3, true, false, false, false, "Principal Prime"},
                         Case{HatId::HourglassHat, 3, true, false, false, false, "Tune"}}) {
        SCOPED_TRACE(HatNumber(c.hat));
        earshot::Level level;
        level.PlayerLives = 3;
        level.EnableSuperSpell = true;
        level.Music = "Tune";
        HatRules::ApplyToEndlessLevel(level, HatNumber(c.hat));
        EXPECT_EQ(level.PlayerLives, c.lives);
        EXPECT_EQ(level.EnableSuperSpell, c.super);
        EXPECT_EQ(level.ShuffleSpellOrder, c.shuffle);
        EXPECT_EQ(level.HideSpellCueElements, c.hide);
        EXPECT_EQ(level.StartWithSuperSpell, c.charged);
        EXPECT_EQ(level.Music, c.music);
        EXPECT_EQ(level.FogColor, earshot::Level{}.FogColor);
    }
    earshot::Level fog;
    HatRules::ApplyToEndlessLevel(fog, HatNumber(HatId::FogWalkersHat));
    EXPECT_EQ(fog.FogColor, "#19191c");
    EXPECT_EQ(fog.FogDistance, 5);
}

// The endless hats change nothing in a story run; the hourglass and the thinking cap hold in both,
// and a hat without a row (here the hat of regret, and an Id no hat has) changes nothing anywhere.
TEST(HatRules, EachRuleHoldsInItsRunsOnly) {
    struct Case {
        int hat;
        bool endless;
        float superLength, teaChance;
        bool cancels, noLifeBack, dark;
    };
    const Case cases[] = {
        {HatNumber(HatId::HourglassHat), false, 1.5f, 1.0f, false, false, false},
        {HatNumber(HatId::HourglassHat), true, 1.5f, 1.0f, false, false, false},
        {HatNumber(HatId::ThinkingCap), false, 1.0f, 1.0f, true, false, false},
        {HatNumber(HatId::ThinkingCap), true, 1.0f, 1.0f, true, false, false},
        {HatNumber(HatId::StarKeeperHorns), false, 1.0f, 1.0f, false, false, false},
        {HatNumber(HatId::StarKeeperHorns), true, 1.0f, 1.0f, false, true, false},
        {HatNumber(HatId::NightHood), false, 1.0f, 1.0f, false, false, false},
        {HatNumber(HatId::NightHood), true, 1.0f, 1.0f, false, false, true},
        {HatNumber(HatId::TeapotHat), false, 1.0f, 1.0f, false, false, false},
        {HatNumber(HatId::TeapotHat), true, 1.0f, 1.2f, false, false, false},
        {HatNumber(HatId::HatOfRegret), true, 1.0f, 1.0f, false, false, false},
        {4242, true, 1.0f, 1.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hat) + (c.endless ? ", endless" : ", story"));
        const earshot::HatRule& rule = HatRules::InRun(c.hat, c.endless);
        EXPECT_FLOAT_EQ(rule.superModeLengthFactor, c.superLength);
        EXPECT_FLOAT_EQ(rule.teaChanceFactor, c.teaChance);
        EXPECT_EQ(rule.downSwipeCancels, c.cancels);
        EXPECT_EQ(rule.noLifeWonBack, c.noLifeBack);
        EXPECT_EQ(rule.drawNothing, c.dark);
    }
}

} // namespace
