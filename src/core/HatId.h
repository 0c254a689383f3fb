#pragma once
// The hat Ids the game's rules know, by the hat's name. The numbers are the Ids of the hat assets
// ("Wizarding Hats") and of the stored list of unlocked hats, so they never change. Any other Id
// is a hat without a rule of its own.
#include <cstdint>

namespace earshot {

enum class HatId : std::int32_t {
    ApprenticeCap = 0,      // worn from the start; always unlocked
    TeapotHat = 3,          // endless: the friend brings tea more often (unlocked by tea received)
    SecondChances = 5,      // endless: two more lives
    ChargedCrown = 7,       // endless: the super gauge starts charged (unlocked by super modes used)
    ThinkingCap = 12,       // every mode: a down swipe drops the chosen spell (unlocked by bad hits)
    TrickstersHood = 13,    // endless: hidden spell-cue elements, shuffled order (unlocked by tricksters)
    HatOfRegret = 16,       // unlocked by striking the friend on the level where that loses the run
    ComposersBeret = 20,    // endless: one chosen tune
    NightHood = 99,         // endless: nothing is drawn, the run is heard only
    StarKeeperHorns = 666,  // endless: one life, none won back (unlocked by every star)
    HourglassHat = 1000,    // every mode: super mode lasts 1.5 times as long
    FogWalkersHat = 1001,   // endless: thick dark fog
    OldSoldiersHelm = 1002, // endless: seven lives, no super spell
};

// The Id as the hat assets and the settings store write it.
constexpr int HatNumber(HatId id) { return static_cast<int>(id); }

} // namespace earshot
