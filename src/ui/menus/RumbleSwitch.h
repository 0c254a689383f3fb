#pragma once
// The options page's rumble switch: it shows the stored setting when the page opens and writes
// each change at once; switched on, it gives a short pulse so the player feels what it does.
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace earshot {

class Preferences;

class RumbleSwitch : public engine::ComponentOf<RumbleSwitch> {
public:
    // pulse: shakes the pads briefly (nothing when none is plugged in).
    RumbleSwitch(engine::Toggle& toggle, Preferences& preferences, std::function<void()> pulse);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Toggle& toggle;
    Preferences& preferences;
    std::function<void()> pulse;
};

} // namespace earshot
