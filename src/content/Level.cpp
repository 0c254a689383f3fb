#include "content/Level.h"

#include "engine/math/Random.h"

namespace earshot {

Level Level::GenerateEndlessLevel() {
    Level level;
    level.Index = ENDLESS_INDEX;
    level.Name = "Endless Challenge";
    level.Environment = std::string(Environments[engine::Random::Range(0, static_cast<int>(Environments.size()))]);
    level.EnableSuperSpell = true;
    level.EnemySpawnData.clear();   // the endless director makes the waves
    level.Music = std::string(endlessMusic[engine::Random::Range(0, static_cast<int>(endlessMusic.size()))]);
    level.FogDistance = 10.0f;
    level.PlayerLives = 3;
    level.IntroVoiceLines = {engine::Random::Value() > 0.5f ? "Endless Start" : "Endless Start Long"};
    return level;
}

} // namespace earshot
