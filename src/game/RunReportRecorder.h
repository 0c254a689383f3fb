#pragma once
// Keeps the run report of one game scene: when its run began and ended, and what the scene's parts
// count (score, lives, hits, defeated enemies). The report of a run that has ended is kept for the
// rest of the process, because the program writes it (`--report`) after the scene may be gone.
#include <optional>

#include "game/RunReport.h"

namespace earshot {

class EndlessManager;
class EnemyManager;
struct Level;
class Performance;
class Player;
class Score;

class RunReportRecorder {
public:
    // What the report reads; any part may be missing (a field built for a test), and counts as 0.
    struct Sources {
        const earshot::Level* level = nullptr;
        bool endless = false;
        const earshot::Score* score = nullptr;
        const earshot::Player* player = nullptr;
        const earshot::Performance* performance = nullptr;
        const earshot::EnemyManager* enemies = nullptr;
        const earshot::EndlessManager* director = nullptr;   // endless runs
    };

    // The run begins at this game time (the game scene's controller wakes).
    void Begin(double gameTime) { startGameTime = gameTime; }

    // The report as things stand: `result` is how the run ended, or how to call it while it runs;
    // the game seconds count to `gameTime`, or to the end once the run has ended.
    RunReport Compose(const Sources& sources, RunResult result, double gameTime) const;

    // The run ended at this game time, with this report: it becomes the process's last report.
    void End(double gameTime, const RunReport& report);

    // The report of the last run that ended in this process, if any.
    static std::optional<RunReport> LastReport();

private:
    double startGameTime = 0;
    std::optional<double> endGameTime;
};

} // namespace earshot
