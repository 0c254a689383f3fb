#pragma once
// One spawn instruction of a level: wait, pick an enemy type and a lane, place the enemy.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Lane.h"
#include "engine/json/JsonFields.h"

namespace earshot {

struct EnemySpawnData {
    float WaitTime = 0.0f;          // game seconds after the start voice line, before spawning
    bool WaitForNoEnemies = false;  // first wait until no live enemy is left
    // Enemy template names; one is drawn uniformly. Empty spawns nothing.
    std::vector<std::string> EnemiesToSpawn{"Fire Elemental", "Earth Elemental", "Lightning Elemental",
                                            "Water Elemental"};
    // Candidate lanes, named in files; one is drawn uniformly. A text that names no lane is read
    // as the middle lane, which the level's review reports at load (and `earshot levels check`).
    std::vector<Lane> Lanes{Lane::Left, Lane::Middle, Lane::Right};
    float SpawnDistance = 1.0f;     // fraction of the lane from the player's end (1 = spawn point)
    float DifficultyMultiplier = 1.0f;
    std::string StartVoiceLine;
    std::string EndVoiceLine;
    // A guided step (the tutorials): when its enemy reaches the player and strikes instead of
    // being beaten, RetryVoiceLine (a hint; may be empty) is said once it is the commentator's
    // turn, and the whole instruction comes again, until its enemy is beaten or the lives run out.
    // Later instructions wait for the outcome.
    bool RepeatUntilBeaten = false;
    std::string RetryVoiceLine;
    // The file the instruction was read from, for warnings about its content (not a key of the
    // file; the level catalogue sets it, and it is empty for instructions made in code).
    std::string Source;
    // The instruction's own key in that file ("EnemySpawnData[3]"), likewise.
    std::string SourceKey;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = EnemySpawnData;
        return std::tuple{Field{"WaitTime", &S::WaitTime},
                          Field{"WaitForNoEnemies", &S::WaitForNoEnemies},
                          Field{"EnemiesToSpawn", &S::EnemiesToSpawn},
                          Field{"Lanes", &S::Lanes},
                          Field{"SpawnDistance", &S::SpawnDistance},
                          Field{"DifficultyMultiplier", &S::DifficultyMultiplier},
                          Field{"StartVoiceLine", &S::StartVoiceLine},
                          Field{"EndVoiceLine", &S::EndVoiceLine},
                          Field{"RepeatUntilBeaten", &S::RepeatUntilBeaten},
                          Field{"RetryVoiceLine", &S::RetryVoiceLine}};
    }
};

} // namespace earshot

// A lane as a level file names it ("Left", "Middle", "Right"); any other text is the middle lane.
template <> struct engine::json::TextValue<earshot::Lane> {
    static earshot::Lane FromText(std::string_view text) { return earshot::LaneFromName(text).value_or(earshot::Lane::Middle); }
};
