#include "player/Score.h"

#include <algorithm>
#include <cmath>

#include "content/Level.h"
#include "core/App.h"
#include "core/GameManager.h"
#include "core/WornHat.h"
#include "engine/math/MathUtil.h"
#include "player/Performance.h"
#include "player/Player.h"

namespace earshot {

void Score::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsEndlessMode()) return;
    listener = gm->Performance().OnPerformanceAction().Add([this](PerformanceAction a) { HandlePerformanceAction(a); });
}

void Score::OnDisable() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsEndlessMode()) return;
    gm->Performance().OnPerformanceAction().Remove(listener);
}

void Score::HandlePerformanceAction(PerformanceAction action) {
    if (action == PerformanceAction::GoodHit) AddPoints(GOOD_HIT_POINTS);
}

void Score::AddPoints(int amount) {
    const int a = std::max(0, amount);
    GameManager* gm = GameManager::Instance();
    const int combo = gm ? gm->Performance().Combo() : 0;
    const int b = engine::RoundToInt(static_cast<float>(a) * (1.0f + 0.25f * static_cast<float>(combo)));
    const int c = engine::CeilToInt((1.0f + WornHatScoreBonus()) * static_cast<float>(b));
    points += b + c;
    points = points / 5 * 5;
}

StarCategory Score::CalculateStarRating() {
    const auto& level = App::SelectedLevel();
    const float badPerformanceThreshold = level ? level->BadPerformanceThreshold : 0.0f;
    starRating = StarCategory::LevelPassed;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->HasPlayer() && gm->Player().LivesLost() == 0) starRating = starRating | StarCategory::Lives;
    if (gm && gm->Performance().GetRating() <= badPerformanceThreshold) {
        starRating = starRating | StarCategory::Performance;
    }
    return starRating;
}

} // namespace earshot
