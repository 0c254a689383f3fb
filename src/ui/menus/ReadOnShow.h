#pragma once
// Hands an overlay to the screen reader each time it is shown: after a short real-time delay (the
// overlay's sound plays first) reading resumes and starts from the top, so a player who cannot see
// the pause or game-over screen hears what it offers.
#include "engine/scene/Component.h"

namespace earshot {

class ReadOnShow : public engine::ComponentOf<ReadOnShow> {
public:
    explicit ReadOnShow(float delay = 1.0f) : delay(delay) {}

protected:
    void OnEnable() override;

private:
    float delay;
};

} // namespace earshot
