#pragma once
// The worn hat's rule number and score bonus. Without a hat (tests, a scene started on its own)
// no hat is worn: Id 0, no bonus.
#include <memory>

#include "core/HatId.h"
#include "core/WizardingHat.h"

namespace earshot {

inline int WornHatId(const std::shared_ptr<const WizardingHat>& hat) { return hat ? hat->Id : 0; }

inline float WornHatScoreBonus(const std::shared_ptr<const WizardingHat>& hat) { return hat ? hat->ScoreBonus : 0.0f; }

// The worn hat is this one (its rule applies).
inline bool WearingHat(const std::shared_ptr<const WizardingHat>& hat, HatId id) { return WornHatId(hat) == HatNumber(id); }

} // namespace earshot
