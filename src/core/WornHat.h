#pragma once
// The worn hat's rule number and score bonus. Before the hat catalogue has set a hat (tests, a
// scene started on its own) no hat is worn: Id 0, no bonus.
#include "core/App.h"
#include "core/HatId.h"
#include "core/WizardingHat.h"

namespace earshot {

inline int WornHatId() {
    const auto& hat = App::SelectedHat();
    return hat ? hat->Id : 0;
}

// The worn hat is this one (its rule applies).
inline bool WearingHat(HatId id) { return WornHatId() == HatNumber(id); }

inline float WornHatScoreBonus() {
    const auto& hat = App::SelectedHat();
    return hat ? hat->ScoreBonus : 0.0f;
}

} // namespace earshot
