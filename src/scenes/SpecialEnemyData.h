#pragma once
// The special kinds' parts of an enemy template (assets/templates/enemies.json): a kind carries a
// part when its record has the key. Clips are Sfx names, except the boss's commentator remarks,
// which are voice lines; templates are other kinds' names in the same file.
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"

namespace earshot {

struct TricksterData {
    float knockbackDistance = 0.2f;            // fraction of the lane's length
    int damageThreshold = 1;                   // good hits before it switches
    std::vector<std::string> templates;        // kinds a switched trickster is re-created as
    std::vector<std::string> laneSwitchLeft, laneSwitchMiddle, laneSwitchRight;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = TricksterData;
        return std::tuple{Field{"knockbackDistance", &T::knockbackDistance}, Field{"damageThreshold", &T::damageThreshold},
                          Field{"templates", &T::templates},                 Field{"laneSwitchLeft", &T::laneSwitchLeft},
                          Field{"laneSwitchMiddle", &T::laneSwitchMiddle},   Field{"laneSwitchRight", &T::laneSwitchRight}};
    }
};

struct FriendData {
    std::vector<std::string> teaDeliveryNoises;
    float deliveryNoiseDelay = 0;   // seconds before the first noise
    int livesGiven = 1;             // negative: the tea costs lives
    float departAfter = 1.5f;       // seconds after the tea until it leaves
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = FriendData;
        return std::tuple{Field{"teaDeliveryNoises", &T::teaDeliveryNoises}, Field{"deliveryNoiseDelay", &T::deliveryNoiseDelay},
                          Field{"livesGiven", &T::livesGiven},               Field{"departAfter", &T::departAfter}};
    }
};

// A body that runs, strikes and falls on the animator, with its footfalls, growl and roar.
struct BodyData {
    float runMultiplier = 0.4f;       // run cycles per second per world unit of speed
    float attackMultiplier = 1.0f;
    float runLength = 1.0f;           // seconds of one run cycle at speed 1 (two footfalls)
    float attackLength = 1.0f;
    float deathLength = 0.8f;
    std::vector<std::string> footsteps;
    std::string growl;                // once every run cycle, as the cycle starts, every other cycle
    std::string attack;               // as the attack starts
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = BodyData;
        return std::tuple{Field{"runMultiplier", &T::runMultiplier}, Field{"attackMultiplier", &T::attackMultiplier},
                          Field{"runLength", &T::runLength},         Field{"attackLength", &T::attackLength},
                          Field{"deathLength", &T::deathLength},     Field{"footsteps", &T::footsteps},
                          Field{"growl", &T::growl},                 Field{"attack", &T::attack}};
    }
};

struct BossData {
    std::string fireSpell, waterSpell, lightningSpell, earthSpell;   // the kinds it casts
    std::vector<std::string> fireCast, waterCast, lightningCast, earthCast;
    std::vector<std::string> vulnerable, damageTaken;
    std::vector<std::string> vulnerableCommentator;   // voice lines
    std::string binded;
    float spellcastPhaseDuration = 10.0f;
    float vulnerablePhaseDuration = 4.0f;
    int phases = 3;
    int firstPhase = 0;
    bool specialBoss = false;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = BossData;
        return std::tuple{Field{"fireSpell", &T::fireSpell},
                          Field{"waterSpell", &T::waterSpell},
                          Field{"lightningSpell", &T::lightningSpell},
                          Field{"earthSpell", &T::earthSpell},
                          Field{"fireCast", &T::fireCast},
                          Field{"waterCast", &T::waterCast},
                          Field{"lightningCast", &T::lightningCast},
                          Field{"earthCast", &T::earthCast},
                          Field{"vulnerable", &T::vulnerable},
                          Field{"damageTaken", &T::damageTaken},
                          Field{"vulnerableCommentator", &T::vulnerableCommentator},
                          Field{"binded", &T::binded},
                          Field{"spellcastPhaseDuration", &T::spellcastPhaseDuration},
                          Field{"vulnerablePhaseDuration", &T::vulnerablePhaseDuration},
                          Field{"phases", &T::phases},
                          Field{"firstPhase", &T::firstPhase},
                          Field{"specialBoss", &T::specialBoss}};
    }
};

} // namespace earshot
