#include "ui/menus/LookSwitch.h"

#include "engine/ui/Toggle.h"

namespace earshot {

LookSwitch::LookSwitch(engine::Toggle& t, std::function<bool()> r, std::function<void(bool)> w)
    : toggle(t), read(std::move(r)), write(std::move(w)) {}

void LookSwitch::Awake() {
    toggle.OnValueChanged.Add([this](bool on) {
        if (write) write(on);
    });
}

// The page's Default settings closes and opens the page, so this shows the default again too.
void LookSwitch::OnEnable() {
    if (read) toggle.SetIsOnWithoutNotify(read());
}

} // namespace earshot
