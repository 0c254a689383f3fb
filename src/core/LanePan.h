#pragma once
#include "core/Lane.h"

namespace earshot {

// The stereo pan of a sound on a lane: the side lanes sit at minus and plus the field's width
// (1 for the full field, less for the narrow one), the middle lane in the centre. Enemies, spells
// and any other lane sound take their pan from here, so they always agree.
constexpr float LanePan(Lane lane, float fieldWidth) {
    return lane == Lane::Left ? -fieldWidth : lane == Lane::Right ? fieldWidth : 0.0f;
}

} // namespace earshot
