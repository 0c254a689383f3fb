/*
 * Rescales the game's rate and volume to the service's range, then leaves sending them to the
 * worker's thread.
 */
#include "engine/accessibility/SpeechDispatcherBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpeechDispatcherBackend::SetRate(int rate) {
    // 50, our normal pace, is the service's 0.
    worker_.SetRate(std::clamp((rate - 50) * 2, -100, 100));
}

void SpeechDispatcherBackend::SetVolume(float volume) {
    // Full volume gives 100, 0.5 gives 0, silence -100.
    worker_.SetVolume(std::clamp(static_cast<int>(std::lround(volume * 200.0f)) - 100, -100, 100));
}

} // namespace engine
