/*
 * Turns the good hits of an endless run into points and rates a level with stars. While enabled in
 * an endless run it listens to the performance tracker, whose combo also raises what a hit earns.
 * The star rating is worked out on request from lost lives and the tracker's rating; the points
 * play no part in it.
 */
#include "player/Score.h"

#include <algorithm>
#include <cmath>

#include "content/Level.h"
#include "engine/math/MathUtil.h"
#include "player/Performance.h"
#include "player/Player.h"

namespace earshot {

void Score::OnEnable() {
    if (!run || !run->IsEndlessMode() || !run->performance) return;
    performanceSource = run->performance;
    listener = run->performance->OnPerformanceAction().Add([this](PerformanceAction a) { HandlePerformanceAction(a); });
}

void Score::OnDisable() {
    if (Performance* source = performanceSource.Get()) source->OnPerformanceAction().Remove(listener);
}

void Score::HandlePerformanceAction(PerformanceAction action) {
    if (action == PerformanceAction::GoodHit) AddPoints(GOOD_HIT_POINTS);
}

void Score::AddPoints(int amount) {
    const int a = std::max(0, amount);
    const int combo = run && run->performance ? run->performance->Combo() : 0;
    const int b = engine::RoundToInt(static_cast<float>(a) * (1.0f + 0.25f * static_cast<float>(combo)));
    const int c = engine::CeilToInt((1.0f + (run ? run->WornHatScoreBonus() : 0.0f)) * static_cast<float>(b));
    // With amount 100, combo 2 and no hat bonus, b = 150 and c = 150, so 300 points are added.
    points += b + c;
    points = points / 5 * 5;
}

StarCategory Score::CalculateStarRating() {
    const auto level = run ? run->level : nullptr;
    const float badPerformanceThreshold = level ? level->BadPerformanceThreshold : 0.0f;
    // Starts afresh, so a star from an earlier call cannot linger in the flags.
    starRating = StarCategory::LevelPassed;
    if (run && run->player && run->player->LivesLost() == 0) starRating = starRating | StarCategory::Lives;
    if (run && run->performance && run->performance->GetRating() <= badPerformanceThreshold) {
        starRating = starRating | StarCategory::Performance;
    }
    return starRating;
}

} // namespace earshot
