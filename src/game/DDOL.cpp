/*
 * Asks the world to keep this object as soon as it wakes, before a later scene load.
 */
#include "game/DDOL.h"

#include "engine/scene/World.h"

namespace earshot {

void DDOL::Awake() { GetWorld().DontDestroyOnLoad(Object()); }

} // namespace earshot
