#pragma once
// Hands an overlay to the screen reader each time it is shown: after a short real-time delay (the
// overlay's sound plays first) reading resumes and starts from the top, so a player who cannot see
// the pause or game-over screen hears what it offers. When the reading has run to its end, the
// focus goes back, without a word, to the overlay's first control: a read-all ends on the last one
// ("Back to menu"), and Enter pressed straight after the pause was read must not leave the level.
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace earshot {

class ReadOnShow : public engine::ComponentOf<ReadOnShow> {
public:
    explicit ReadOnShow(float delay = 1.0f) : delay(delay) {}

protected:
    void OnEnable() override;

private:
    engine::Routine ReadThenFocusFirstControl();
    float delay;
};

} // namespace earshot
