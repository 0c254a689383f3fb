/*
 * Gathers a run's numbers from the scene's parts and keeps the last finished report for the
 * process. Compose only reads, so it can be called during the run or after it, while End fixes the
 * end time and copies the report it is given into the shared slot. A later run's End replaces that
 * copy.
 */
#include "game/RunReportRecorder.h"

#include "content/Level.h"
#include "core/PerformanceAction.h"
#include "enemies/EnemyManager.h"
#include "game/EndlessManager.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"

namespace earshot {
namespace {
// One per process: the program reads it when it ends, whichever scene is loaded then.
std::optional<RunReport>& LastReportSlot() {
    static std::optional<RunReport> report;
    return report;
}
} // namespace

RunReport RunReportRecorder::Compose(const Sources& s, RunResult result, double gameTime) const {
    RunReport r;
    r.mode = s.endless ? "endless" : "story";
    if (s.level) {
        r.levelIndex = s.level->Index;
        r.levelName = s.level->Name;
    }
    r.result = result;
    // LevelManager has the rating calculated only for a won level that can get stars, so in other
    // cases it is left unread.
    if (result == RunResult::Won && s.level && s.level->CanGetStars() && s.score)
        r.starFlags = static_cast<int>(s.score->StarRating());
    r.points = s.score ? s.score->Points() : 0;
    if (s.player) {
        r.livesLeft = s.player->Lives();
        r.livesLost = s.player->LivesLost();
    }
    if (s.performance) {
        r.goodHits = s.performance->Count(PerformanceAction::GoodHit);
        r.badHits = s.performance->Count(PerformanceAction::BadHit);
        r.missedHits = s.performance->Count(PerformanceAction::MissedHit);
    }
    if (s.enemies) r.enemiesDefeated = s.enemies->EnemiesDefeated();
    if (s.endless) {
        r.chunksCleared = s.director ? s.director->ChunksCleared() : 0;
        r.elapsedSeconds = s.director ? s.director->ElapsedTime() : 0.0;
    }
    // Begun at 10 and ended at 70, a run composed at 75 still gives 60 seconds.
    r.gameSeconds = endGameTime.value_or(gameTime) - startGameTime;
    return r;
}

void RunReportRecorder::End(double gameTime, const RunReport& report) {
    if (endGameTime) return;   // a run ends once
    endGameTime = gameTime;
    LastReportSlot() = report;
}

std::optional<RunReport> RunReportRecorder::LastReport() { return LastReportSlot(); }

} // namespace earshot
