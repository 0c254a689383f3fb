#pragma once
// What the endless results page asks of the run's director, which stands above it: the seconds
// survived and whether the run set a new high score.
namespace earshot {

class EndlessOutcome {
public:
    virtual ~EndlessOutcome() = default;
    // Game seconds the run lasted (a pause does not count).
    virtual float ElapsedTime() const = 0;
    virtual bool NewHighScore() const = 0;
};

} // namespace earshot
