#pragma once
#include <string>

namespace earshot {

// The run as the combat components see it. The game scene controller answers (it stands above
// them, so they reach it only through this); a component without one behaves as outside any run.
class RunStatus {
public:
    virtual ~RunStatus() = default;
    virtual bool IsEndlessMode() const = 0;
    // Playing and not paused.
    virtual bool InGameplay() const = 0;
    virtual bool RunEnded() const = 0;
    // A named voice line asked for by the spawn queue: the commentator says it at once.
    virtual void SayVoiceLine(const std::string& name) = 0;
    // Ends the run as lost (the friend struck on the level where that loses it).
    virtual void GameOver() = 0;
    // The tea-bringing friend is on the field (alive or dying): no performance comments meanwhile.
    virtual bool FriendOnField() const = 0;
};

} // namespace earshot
