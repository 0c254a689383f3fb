/*
 * Compares the world's frame count and real time with the limits after each update and quits at
 * whichever comes first.
 */
#include "app/RunLimit.h"

#include "engine/scene/World.h"

namespace earshot::app {

void RunLimit::AfterUpdate(engine::World& world) {
    const auto& time = world.Time();
    // The small tolerance lets a time that rounding left a hair under the limit count as reached.
    if ((frames && time.FrameCount() >= *frames) || (seconds && time.RealTime() >= *seconds - 1e-9)) {
        reached = true;
        world.App().Quit();
    }
}

} // namespace earshot::app
