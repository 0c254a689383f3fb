#include "ui/menus/SettingSwitch.h"

#include <cassert>

#include "content/Preferences.h"
#include "engine/ui/Toggle.h"

namespace earshot {

SettingSwitch::SettingSwitch(engine::Toggle& t, Preferences& p, Setting s) : toggle(t), preferences(p), setting(std::move(s)) {
    assert(setting.get && setting.set && "SettingSwitch needs both the getter and the setter of its setting");
}

void SettingSwitch::Awake() {
    toggle.OnValueChanged.Add([this](bool on) {
        setting.set(preferences, on);
        preferences.SaveChanges();
        if (setting.applied) setting.applied(on);
    });
}

// The options' Default settings closes and opens the page: the restored value is shown and applied.
void SettingSwitch::OnEnable() {
    const bool on = setting.get(preferences);
    toggle.SetIsOnWithoutNotify(on);
    if (setting.applied) setting.applied(on);
}

} // namespace earshot
