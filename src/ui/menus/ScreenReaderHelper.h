#pragma once
// Hands a finished screen to the screen reader: after a delay in real time (so a stopped game
// clock does not hold it back), reading is resumed and the screen is read from its top element.
// The caller starts the returned routine on one of its own components.
//
// FocusAfterReading follows such a reading: once it has run to its end (which leaves the focus on
// the last element, "Back to menu"), the focus goes back without a word to the control Enter
// should press: `preferred` when it is usable, else the first usable control within `root`. A
// player who navigated meanwhile keeps the focus where they put it.
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace engine {
class SceneObject;
}

namespace earshot {

class ScreenReaderHelper {
public:
    static engine::Routine ReadFromTop(float delay);
    static engine::Routine FocusAfterReading(engine::Weak<engine::SceneObject> root,
                                             engine::Weak<engine::SceneObject> preferred = {});
};

} // namespace earshot
