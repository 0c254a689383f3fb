/*
 * Stores the sleep mode first, then tells the listener, if set.
 */
#include "engine/app/Application.h"

namespace engine {

void Application::SetScreenSleep(ScreenSleep mode) {
    sleep_ = mode;
    if (onScreenSleepChanged) onScreenSleepChanged(mode);
}

} // namespace engine
