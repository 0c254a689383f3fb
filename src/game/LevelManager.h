#pragma once
// Runs a story level. It sits, disabled, on the game scene controller's object. When the scene is
// made it records the level being played and the one after it (both modes read that record: the
// intro overlay and the score find the level through it, endless runs included). The game scene
// controller enables it after the intro in story runs: it then applies the level's rules, hands the
// waves to the enemy manager and waits for the level to be beaten, stores progress and stars, plays
// the outro and the victory sound, and ends the run.
//
// A practice run (App::PracticeRun) stores nothing: not the level tried, nor stars, nor progress.
//
// The win is recognised only while gameplay runs: a last enemy beaten during a pause counts once the
// game is resumed, and a run that was lost first waits for ever (nothing is stored).
#include <memory>

#include "engine/scene/Component.h"

namespace earshot {

struct Level;

class LevelManager : public engine::ComponentOf<LevelManager> {
public:
    // Seconds between the last enemy's defeat and the outro, after the outro, and after the victory
    // sound before the run ends.
    struct Timing {
        float beforeOutro = 2.0f;
        float afterOutro = 1.0f;
        float afterVictory = 1.4f;
    };

    LevelManager() { SetEnabled(false); }
    explicit LevelManager(Timing timing) : timing(timing) { SetEnabled(false); }

    const std::shared_ptr<const earshot::Level>& Level() const { return level; }
    const std::shared_ptr<const earshot::Level>& NextLevel() const { return nextLevel; }
    bool InOutro() const { return inOutro; }

    // Stores the run's rating when it has at least as many stars as the stored one (and differs
    // from it). Returns whether it was stored.
    static bool StoreStarRatingIfBetter(const earshot::Level& level, int newRating);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine LevelDefeated();
    void StoreProgress();

    Timing timing;
    std::shared_ptr<const earshot::Level> level;
    std::shared_ptr<const earshot::Level> nextLevel;
    bool inOutro = false;
    bool started = false;
};

} // namespace earshot
