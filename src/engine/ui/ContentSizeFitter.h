#pragma once
// Sets the object's height to what its content needs: the vertical layout group on the same object
// (the height of its children) or else the label on it (its wrapped text at the current width).
// Runs with the UI's layout every frame; FitNow applies it at once.
#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
public:
    bool fitHeight = true;

    void FitNow();
};

} // namespace engine
