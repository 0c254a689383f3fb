#include "ui/menus/RumbleSwitch.h"

#include "content/Preferences.h"
#include "engine/ui/Toggle.h"

namespace earshot {

RumbleSwitch::RumbleSwitch(engine::Toggle& t, Preferences& p, std::function<void()> f)
    : toggle(t), preferences(p), pulse(std::move(f)) {}

void RumbleSwitch::Awake() {
    toggle.OnValueChanged.Add([this](bool on) {
        preferences.SetRumble(on);
        if (on && pulse) pulse();
    });
}

// The page's Default settings closes and opens the page, so this shows the default again too.
void RumbleSwitch::OnEnable() { toggle.SetIsOnWithoutNotify(preferences.Rumble()); }

} // namespace earshot
