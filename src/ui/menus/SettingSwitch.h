#pragma once
// A switch that stands for one stored setting: it shows the stored value whenever its page opens
// and writes each change at once, made durable there and then (a player who switches and quits
// keeps the choice). What the change does beyond the store, if anything, is the caller's.
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace earshot {

class Preferences;

class SettingSwitch : public engine::ComponentOf<SettingSwitch> {
public:
    struct Setting {
        std::function<bool(const Preferences&)> get;
        std::function<void(Preferences&, bool)> set;
        std::function<void(bool)> applied;   // after the store holds the new value; may be empty
    };

    SettingSwitch(engine::Toggle& toggle, Preferences& preferences, Setting setting);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Toggle& toggle;
    Preferences& preferences;
    Setting setting;
};

} // namespace earshot
