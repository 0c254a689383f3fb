#pragma once
// Hands a finished screen to the screen reader: after a delay in real time (so a stopped game
// clock does not hold it back), reading is resumed and the screen is read from its top element.
// The caller starts the returned routine on one of its own components.
#include "engine/time/Routine.h"

namespace earshot {

class ScreenReaderHelper {
public:
    static engine::Routine ReadFromTop(float delay);
};

} // namespace earshot
