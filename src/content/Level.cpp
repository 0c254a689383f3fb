/*
 * Builds the level record for an endless run, either wholly new or carrying some settings over
 * from the run before.
 */
#include "content/Level.h"

#include "core/SoundNames.h"
#include "engine/math/Random.h"

namespace earshot {

Level Level::GenerateEndlessLevel() {
    Level level;
    level.Index = ENDLESS_INDEX;
    level.Name = "Endless Challenge";
    // Relies on Range leaving out its upper bound: 5 environments give indexes 0 to 4.
    level.Environment = std::string(Environments[engine::Random::Range(0, static_cast<int>(Environments.size()))]);
    level.EnableSuperSpell = true;
    level.EnemySpawnData.clear();   // the endless director makes the waves
    level.Music = std::string(endlessMusic[engine::Random::Range(0, static_cast<int>(endlessMusic.size()))]);
    level.FogDistance = 10.0f;
    level.PlayerLives = 3;
    level.IntroVoiceLines = {std::string(engine::Random::Value() > 0.5f ? voice::EndlessIntro.name : voice::EndlessIntroLong.name)};
    return level;
}

// Makes the full set of random draws first and then overwrites the kept fields, so a restart uses
// up as many random numbers as a new run, the discarded music draw included.
Level Level::GenerateEndlessLevelAfter(const Level& previous) {
    Level level = GenerateEndlessLevel();
    level.Music = previous.Music;
    level.FogColor = previous.FogColor;
    level.FogDistance = previous.FogDistance;
    level.PlayerLives = previous.PlayerLives;
    level.EnableSuperSpell = previous.EnableSuperSpell;
    return level;
}

} // namespace earshot
