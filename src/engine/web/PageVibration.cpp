/*
 * Converts seconds to whole milliseconds for the page's vibration call: 0.25 becomes 250, and
 * 0.0004 rounds to 0.
 */
#include "engine/web/PageVibration.h"

#include <cmath>

#include <emscripten/emscripten.h>

EM_JS(int, earshot_page_vibrate, (int ms), { return Module.earshotPage.vibrate(ms) ? 1 : 0; });

namespace engine {

bool VibratePhone(double seconds) {
    if (seconds <= 0) return false;
    return earshot_page_vibrate(static_cast<int>(std::lround(seconds * 1000))) != 0;
}

} // namespace engine
