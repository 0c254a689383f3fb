#pragma once
#include "enemies/EnemyManager.h"
#include "game/GameManager.h"
#include "player/RunStatus.h"

namespace earshot {

// The game scene controller seen from the combat components: they stand below it and ask it only
// this. It answers for the controller it was made with, which lives as long as the scene.
class GameRun : public RunStatus {
public:
    explicit GameRun(GameManager& controller) : game(&controller) {}

    bool IsEndlessMode() const override { return Live() && game.Get()->IsEndlessMode(); }
    bool InGameplay() const override { return Live() && game.Get()->InGameplay(); }
    bool RunEnded() const override { return Live() && game.Get()->RunEnded(); }
    void SayVoiceLine(const std::string& name) override {
        if (Live()) game.Get()->SayVoiceLine(name);
    }

    void GameOver() override {
        if (Live()) game.Get()->GameOver();
    }
    bool FriendOnField() const override { return Live() && game.Get()->EnemyManager().ZadavozirExists(); }

private:
    // A controller whose object was destroyed (with its scene) answers as no run.
    bool Live() const { return game.Get() != nullptr; }

    engine::Weak<GameManager> game;
};

} // namespace earshot
