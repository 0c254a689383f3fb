#pragma once
// The random streams of the cosmetic draws. Whatever decides play (which enemy comes, down which
// lane, what a trickster or a boss does next, the spell order, the endless level and its waves)
// draws from the main stream (engine::Random); each kind of cosmetic draw has its own stream,
// seeded from the run's seed with the main one, so that playing a sound more or less often, a line
// said or left out, or a shake skipped never moves a spawn.
#include "core/CosmeticDraw.h"
#include "engine/math/RandomStream.h"

namespace earshot {

class CosmeticRandom {
public:
    static engine::RandomStream& For(CosmeticDraw kind);
};

} // namespace earshot
