#pragma once
// Points of an endless run (good hits and kills, raised by the combo level and the worn hat's
// bonus) and the star rating of a won story level. In story levels the points stay 0.
#include "core/PerformanceAction.h"
#include "core/StarCategory.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace earshot {

class Performance;

class Score : public engine::ComponentOf<Score> {
public:
    Score() = default;
    // The run whose performance it scores (endless runs only) and whose level sets the stars.
    explicit Score(RunContextPtr run) : run(std::move(run)) {}

    static constexpr int GOOD_HIT_POINTS = 100;

    StarCategory StarRating() const { return starRating; }
    int Points() const { return points; }

    // Adds max(0, amount) with the combo and hat bonus; the total stays a multiple of 5.
    void AddPoints(int amount);
    // The rating of a won level: passed; no life lost; the performance rating within the selected
    // level's BadPerformanceThreshold.
    StarCategory CalculateStarRating();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RunContextPtr run;
    engine::Weak<Performance> performanceSource;   // may go first when the scene is torn down
    void HandlePerformanceAction(PerformanceAction action);

    int points = 0;
    StarCategory starRating = StarCategory::LevelPassed;
    engine::ListenerHandle listener;
};

} // namespace earshot
