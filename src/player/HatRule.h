#pragma once
// What one hat changes while it is worn. A field left at its default changes nothing, so the rule
// of a hat without one (HatRules::Of) is all defaults.
#include "core/HatId.h"

namespace earshot {

struct HatRule {
    HatId hat = HatId::ApprenticeCap;
    bool everyMode = false;   // false: the rule holds in endless runs only

    // The endless level the run plays, changed as it is made (HatRules::ApplyToEndlessLevel).
    const char* music = nullptr;       // the one tune played
    bool startWithSuperSpell = false;  // the super gauge starts charged
    int lives = 0;                     // the run's lives (0: the level's own)
    int extraLives = 0;                // added to the level's lives
    bool shuffleSpellOrder = false;
    bool hideSpellCueElements = false;
    const char* fogColor = nullptr;    // with fogDistance: the fog (null: the level's own)
    float fogDistance = 0.0f;
    bool noSuperSpell = false;         // the level's super spell is switched off

    // The run itself.
    bool drawNothing = false;              // a black screen: the run is heard only
    float teaChanceFactor = 1.0f;          // how much faster the friend's tea chance grows per chunk
    bool noLifeWonBack = false;            // lives can be lost, never gained
    float superModeLengthFactor = 1.0f;    // super mode lasts this many times as long
    bool downSwipeCancels = false;         // a down swipe while a spell is chosen drops it
};

} // namespace earshot
