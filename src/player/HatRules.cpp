/*
 * Looks up a worn hat's rule in a constant table and hands it out by reference, either as it
 * stands or filtered by the run's mode. The level changes are written into the caller's level
 * once, while the other fields are left for callers to read.
 */
#include "player/HatRules.h"

#include <algorithm>
#include <array>

#include "content/Level.h"

namespace earshot {
namespace {

// Its hat field still reads ApprenticeCap, so a returned rule does not tell which hat was asked
// for.
constexpr HatRule NO_RULE{};

// One row per hat with a rule; the hats' descriptions say the same to the player.
constexpr std::array RULES{
    HatRule{.hat = HatId::TeapotHat, .teaChanceFactor = 1.2f},
    HatRule{.hat = HatId::SecondChances, .extraLives = 2},
    HatRule{.hat = HatId::ChargedCrown, .startWithSuperSpell = true},
    HatRule{.hat = HatId::ThinkingCap, .everyMode = true, .downSwipeCancels = true},
    HatRule{.hat = HatId::TrickstersHood, .shuffleSpellOrder = true, .hideSpellCueElements = true},
    HatRule{.hat = HatId::ComposersBeret, .music = "Principal Prime"},
    HatRule{.hat = HatId::NightHood, .drawNothing = true},
    HatRule{.hat = HatId::StarKeeperHorns, .lives = 1, .noLifeWonBack = true},
    HatRule{.hat = HatId::HourglassHat, .everyMode = true, .superModeLengthFactor = 1.5f},
    HatRule{.hat = HatId::FogWalkersHat, .fogColor = "#19191c", .fogDistance = 5.0f},
    HatRule{.hat = HatId::OldSoldiersHelm, .lives = 7, .noSuperSpell = true},
};

} // namespace

const HatRule& HatRules::Of(int hatId) {
    // With two rows for one hat, the first would win.
    const auto it = std::find_if(RULES.begin(), RULES.end(), [hatId](const HatRule& r) { return HatNumber(r.hat) == hatId; });
    return it == RULES.end() ? NO_RULE : *it;
}

const HatRule& HatRules::InRun(int hatId, bool endlessRun) {
    const HatRule& rule = Of(hatId);
    // In a story run HourglassHat keeps its 1.5 factor, but TeapotHat's 1.2 falls back to 1.
    return rule.everyMode || endlessRun ? rule : NO_RULE;
}

void HatRules::ApplyToEndlessLevel(Level& level, int hatId) {
    // The mode is not checked here, so the caller must pass an endless level.
    const HatRule& rule = Of(hatId);
    if (rule.music) level.Music = rule.music;
    if (rule.startWithSuperSpell) level.StartWithSuperSpell = true;
    if (rule.lives > 0) level.PlayerLives = rule.lives;
    // Added after any replacement: 3 lives with SecondChances become 5.
    level.PlayerLives += rule.extraLives;
    if (rule.shuffleSpellOrder) level.ShuffleSpellOrder = true;
    if (rule.hideSpellCueElements) level.HideSpellCueElements = true;
    // A row's fogDistance counts only with a colour.
    if (rule.fogColor) {
        level.FogColor = rule.fogColor;
        level.FogDistance = rule.fogDistance;
    }
    if (rule.noSuperSpell) level.EnableSuperSpell = false;
}

} // namespace earshot
