#pragma once
// One thing wrong with a level file, by key, and what the catalogue does about it.
#include <string>

namespace earshot {

struct LevelFinding {
    enum class Effect {
        Clamped,    // the value was brought into its range or replaced; the level plays
        Ignored,    // the key means nothing to the game and is skipped
        LeftOut,    // the level cannot be played as written: the catalogue does not offer it
    };
    std::string key;      // "PlayerLives", "EnemySpawnData[2].WaitTime"
    std::string problem;  // what is wrong, and what the game uses instead
    Effect effect = Effect::Clamped;

    // "key \"PlayerLives\": 0 is outside 1 to 10; 1 is used"
    std::string Text() const { return "key \"" + key + "\": " + problem; }
};

} // namespace earshot
