/*
 * Renders a run summary as a JSON object, copying the counters, turning the result into a word and
 * unpacking the star bits into named booleans beside the raw number.
 */
#include "game/RunReport.h"

#include <nlohmann/json.hpp>

#include "core/StarCategory.h"

namespace earshot {

const char* ToString(RunResult result) {
    switch (result) {
    case RunResult::Won: return "won";
    case RunResult::Lost: return "lost";
    case RunResult::Quit: return "quit";
    case RunResult::TimeOut: return "time-out";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "quit";
}

nlohmann::json RunReport::ToJson() const {
    // Tests one bit: with just the LevelPassed and Lives bits set, those two come out true and
    // performance false.
    auto has = [this](StarCategory c) { return (starFlags & static_cast<int>(c)) != 0; };
    nlohmann::json stars = {{"flags", starFlags},
                            {"levelPassed", has(StarCategory::LevelPassed)},
                            {"lives", has(StarCategory::Lives)},
                            {"performance", has(StarCategory::Performance)}};
    nlohmann::json out = {{"mode", mode},
            {"levelIndex", levelIndex},
            {"levelName", levelName},
            {"result", ToString(result)},
            {"stars", stars},
            {"points", points},
            {"livesLeft", livesLeft},
            {"livesLost", livesLost},
            {"goodHits", goodHits},
            {"badHits", badHits},
            {"missedHits", missedHits},
            {"enemiesDefeated", enemiesDefeated},
            {"gameSeconds", gameSeconds},
            {"frames", frames},
            {"wallSeconds", wallSeconds}};
    // An empty optional leaves its key out rather than writing null.
    if (chunksCleared) out["chunksCleared"] = *chunksCleared;
    if (elapsedSeconds) out["elapsedSeconds"] = *elapsedSeconds;
    return out;
}

} // namespace earshot
