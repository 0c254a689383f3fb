#pragma once
// Runs an endless challenge. Instead of a level file it makes the waves itself, one "chunk" of
// spawn instructions at a time: when every enemy of the current chunk is beaten, the chunk counts
// as cleared and the next, harder one is queued. Difficulty rises through a per-chunk multiplier
// (linear up to 2.5 at eleven chunks, quadratic beyond), shorter waits between spawns, tanks,
// lane-jumping tricksters and a boss at every fifth chunk, while the tea-bringing friend becomes
// ever more likely to turn up. When the player's last life is gone it keeps a new high score and
// ends the run.
//
// It sits, disabled, on the game scene controller's object; the controller enables it instead of
// the story level controller after the intro of an endless run, and then starts the spawn queue.
// Nothing here survives the run except the high score: a retry loads the scene afresh.
//
// The elapsed time counts game time while the director is enabled, so a pause freezes it, and it
// stops for good at the player's death.
#include <functional>
#include <string>
#include <vector>

#include "content/EnemySpawnData.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"
#include "ui/game/EndlessOutcome.h"

namespace earshot {

class EnemyManager;
class GameManager;
struct Level;

class EndlessManager : public engine::ComponentOf<EndlessManager>, public EndlessOutcome {
public:
    static constexpr int PREFERRED_CHUNK_COUNT = 11;
    static constexpr float START_DIFFICULTY = 1.0f;
    static constexpr float PREFERRED_END_DIFFICULTY = 2.5f;
    static constexpr float RAMP_EXPONENT = 2.0f;
    static constexpr float ZADAVOZIR_CHANCE_INCREASE = 0.08f;

    static const std::vector<std::string>& Elementals();
    static const std::vector<std::string>& Tanks();
    static const std::vector<std::string>& Tricksters();
    static constexpr const char* ZADAVOZIR = "Zadavozir";
    static constexpr const char* PRINCIPAL = "Principal";
    static constexpr const char* DUDIVODI = "Dudivodi";

    // A uniform value in [0, 1]; the game's is the engine's global generator.
    using Draw = std::function<float()>;

    EndlessManager() { SetEnabled(false); ReceiveUpdates(true); }
    explicit EndlessManager(RunContextPtr run) : run(std::move(run)) { SetEnabled(false); ReceiveUpdates(true); }

    // The multiplier of the chunk generated after `chunksCleared` cleared chunks.
    static float GetDifficultyMultiplier(int chunksCleared);
    // The seconds between a chunk's spawns: 10 at the start, 8/11 s less per cleared chunk, never
    // below 2.
    static float GetWaitTime(int chunksCleared);
    // The chunk after `chunksCleared` cleared chunks. Draws (in this order, each only when the
    // chunk has reached it): a tea-delivery attempt from ten chunks on, the tank-or-elemental
    // choice from three, a second tea attempt from four. `zadavozirChance` is the run's chance of
    // a delivery, reset to 0 by a delivery and raised after the draws from three chunks on.
    // teaChanceFactor: how much faster the worn hat makes that chance grow (1: as it is).
    static std::vector<EnemySpawnData> GenerateSpawnDataChunk(int chunksCleared, float& zadavozirChance,
                                                              float teaChanceFactor, const Draw& draw);
    // The endless level a challenge plays with the hat of that Id worn: a freshly generated one,
    // changed by the hat's rule. The endless page's Begin and a direct start (--endless) play this.
    static Level NewChallenge(int hatId);

    // EndlessOutcome: what the results page shows.
    float ElapsedTime() const override { return elapsedTime; }
    bool NewHighScore() const override { return newHighScore; }
    int ChunksCleared() const { return chunksCleared; }
    float ZadavozirChance() const { return zadavozirChance; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void QueueChunk();
    void HandlePlayerDeath();

    RunContextPtr run;
    GameManager* game = nullptr;
    EnemyManager* enemyManager = nullptr;
    float elapsedTime = 0;
    int chunksCleared = 0;
    float zadavozirChance = 0;
    bool newHighScore = false;
    bool started = false;
    engine::ListenerHandle deathListener;
    bool deathSubscribed = false;
};

} // namespace earshot
