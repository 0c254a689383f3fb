#pragma once
// The summary of one run that `--report FILE` writes when the program ends: what was played, how it
// ended and what the player did. The field names are documented in the README and read by tests and
// benchmarks, so they stay stable.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace earshot {

enum class RunResult { Won, Lost, Quit, TimeOut };

const char* ToString(RunResult result);

struct RunReport {
    std::string mode = "story";   // "story" or "endless"
    int levelIndex = 0;
    std::string levelName;
    RunResult result = RunResult::Quit;
    int starFlags = 0;            // StarCategory bits of the rating earned (0 unless won with stars)
    int points = 0;
    int livesLeft = 0;
    int livesLost = 0;
    int goodHits = 0;
    int badHits = 0;
    int missedHits = 0;
    int enemiesDefeated = 0;
    // Endless runs only (written only for them): chunks cleared, and the game seconds the endless
    // director ran (the time survived; pauses do not count).
    std::optional<int> chunksCleared;
    std::optional<double> elapsedSeconds;
    double gameSeconds = 0;
    long long frames = 0;
    double wallSeconds = 0;

    nlohmann::json ToJson() const;
};

} // namespace earshot
