#pragma once
// The controller of one run of the game scene, and the one way gameplay components reach the
// scene's collaborators: the player, the enemy manager, the score and the performance tracker.
//
// What is here: the live instance, the collaborators found on its own object, the mode (an endless
// run is the generated level with Index 88888888) and whether gameplay is running. StartGameplay
// is the core of the start sequence (enable the spellcaster and, when the level allows it, the
// super gauge; start the spawn queue; mark the run as playing).
//
// Still to come with the story run: the intro wait and the rest of the start sequence, pause and
// resume, game over, end of run, restart, next level, back to the menu, the commentator, the fog,
// the overlays and the two run directors.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace earshot {

class EnemyManager;
class Performance;
class Player;
class Score;

class GameManager : public engine::ComponentOf<GameManager> {
public:
    // The one live controller, or nullptr. A controller whose object has been destroyed (with the
    // previous game scene) counts as absent.
    static GameManager* Instance();

    // Configured on the scene: the player component (its object also carries the spellcaster and
    // the super gauge).
    void SetPlayer(earshot::Player* value);

    earshot::EnemyManager& EnemyManager() const;
    earshot::Score& Score() const;
    earshot::Performance& Performance() const;
    earshot::Player& Player() const;
    bool HasPlayer() const;

    bool IsEndlessMode() const { return isEndlessMode; }
    bool InGameplay() const { return playing && !paused; }

    // Gameplay begins: the spellcaster is switched on, the super gauge too when the selected level
    // enables the super spell, the spawn queue starts and the run counts as playing.
    void StartGameplay();

    // A named voice line asked for by the spawn queue or a script. Until the commentator joins the
    // scene the request is only written to the trace ("voice_line").
    void SayVoiceLine(const std::string& name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Weak<earshot::Player> player;
    bool paused = false;
    bool playing = false;
    earshot::EnemyManager* enemyManager = nullptr;
    earshot::Score* score = nullptr;
    earshot::Performance* performance = nullptr;
    bool isEndlessMode = false;
};

} // namespace earshot
