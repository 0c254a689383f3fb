#pragma once
// The worn hat's Id (the key of its rule, player/HatRules.h) and score bonus. Without a hat (tests,
// a scene started on its own) no hat is worn: Id 0, no bonus.
#include <memory>

#include "core/WizardingHat.h"

namespace earshot {

inline int WornHatId(const std::shared_ptr<const WizardingHat>& hat) { return hat ? hat->Id : 0; }

inline float WornHatScoreBonus(const std::shared_ptr<const WizardingHat>& hat) { return hat ? hat->ScoreBonus : 0.0f; }

} // namespace earshot
