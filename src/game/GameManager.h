#pragma once
// The controller of one run of the game scene, and the one way gameplay components reach the
// scene's collaborators: the player, the commentator, the enemy manager, the score, the
// performance tracker and the two run directors (the story level controller, the endless director).
//
// It owns the run's life. When created it sets the scene up from App::SelectedLevel (the mode, the
// ambience and music, the intro overlay); before its first frame it starts the start sequence
// (the intro, then gameplay). It carries out pause, resume, game over, end of run, restart, next
// level and back to the menu, each with its sound, mixer snapshot, time scale, overlay and
// screen-reader step. Where the run stands is one RunState (core/RunState.h, with the table of its
// six states and their transitions); a request the table refuses is ignored.
//
// Screen-reader reading is paused while the player plays (swipes go to the game) and resumed
// whenever a menu-like overlay is up. The pause gesture does nothing during the intro and after the
// run has ended (its callback is unregistered then).
#include <string>

#include "game/RunReport.h"
#include "game/RunReportRecorder.h"
#include "core/RunState.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace earshot {

class Commentator;
class EndlessManager;
class EnemyManager;
class Fog;
class IntroOverlay;
class LevelManager;
class Performance;
class Player;
class Score;
class UI;

class GameManager : public engine::ComponentOf<GameManager> {
public:
    // The one live controller, or nullptr. A controller whose object has been destroyed (with the
    // previous game scene) counts as absent.
    static GameManager* Instance();

    // Scene configuration: the player (its object also carries the spellcaster and the super
    // gauge), the commentator, the overlay switch and the intro overlay.
    void SetPlayer(earshot::Player* value);
    void SetCommentator(earshot::Commentator* value);
    void SetUI(earshot::UI* value);
    void SetIntroOverlay(earshot::IntroOverlay* value);

    earshot::EnemyManager& EnemyManager() const;
    earshot::Score& Score() const;
    earshot::Performance& Performance() const;
    earshot::Player& Player() const;
    earshot::Commentator& Commentator() const;
    earshot::LevelManager& LevelManager() const;
    // The endless director on the controller's object (enabled only in endless runs), if any.
    earshot::EndlessManager* EndlessManager() const;
    // The scene's fog, when the scene has one (found on the controller's object).
    earshot::Fog* Fog() const { return fog; }
    bool HasPlayer() const { return player.Get() != nullptr; }

    bool IsEndlessMode() const { return isEndlessMode; }
    // The time scale of play: the player's game speed in story levels and tutorials, 1 in endless
    // runs (whose scores are compared with each other).
    float PlaySpeed() const;
    RunState State() const { return state; }
    bool InGameplay() const { return state == RunState::Playing; }
    bool Paused() const { return state == RunState::Paused; }
    // Gameplay has begun and the run has not ended (paused or not).
    bool Playing() const { return IsUnderWay(state); }
    // The run has ended (game over or end of run); how it ended, once it has (Quit before).
    bool RunEnded() const { return HasEnded(state); }
    RunResult Result() const;

    void PauseGame();
    void ResumeGame();
    // The screen reader's pause gesture.
    void PauseToggle();
    // The screen reader was switched on or off.
    void AccessibilityModeChange(bool enabled);
    // The run is lost (story: the player's death).
    void GameOver();
    // The run is over (story: after the outro; endless: the player's death).
    void EndGame();
    void Restart();
    void StartNextLevel();
    void BackToMenu();

    // Gameplay begins: the spellcaster is switched on, the super gauge too when the selected level
    // enables the super spell, the spawn queue starts and the run counts as playing. The start
    // sequence calls it after the intro (having enabled the run's director first); called
    // directly (tests, tools) it cuts the intro short and leaves the run's director (story or endless) off.
    void StartGameplay();

    // A named voice line asked for by the spawn queue or a script: the commentator says it at once.
    void SayVoiceLine(const std::string& name);

    // The run report at any moment of the run (the last ended run's: RunReportRecorder::LastReport).
    RunReport Report(RunResult resultIfRunning) const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    void BeginGameplay();
    void RegisterPauseToggle();
    void UnregisterPauseToggle();
    // Moves the run on when the table allows it; false (and nothing changes) when it does not.
    bool Step(RunEvent event);
    void EndRun(RunResult how);
    RunReportRecorder::Sources ReportSources() const;

    engine::Weak<earshot::Player> player;
    engine::Weak<earshot::Commentator> commentator;
    engine::Weak<earshot::UI> ui;
    engine::Weak<earshot::IntroOverlay> introOverlay;
    RunState state = RunState::Intro;
    earshot::EnemyManager* enemyManager = nullptr;
    earshot::LevelManager* levelManager = nullptr;
    earshot::Fog* fog = nullptr;
    earshot::Score* score = nullptr;
    earshot::Performance* performance = nullptr;
    bool isEndlessMode = false;
    engine::RoutineHandle startSequence;
    RunReportRecorder report;
    engine::ListenerHandle pauseToggleListener;
    engine::ListenerHandle modeListener;
    engine::ListenerHandle deathListener;
    bool pauseToggleRegistered = false;
    bool modeRegistered = false;
    bool deathSubscribed = false;
};

} // namespace earshot
