#pragma once
// An options switch for one of the looks ("High contrast", "Reduce motion"): it shows the stored
// setting whenever its page opens and writes each change at once. The new look shows from the
// next scene on (the options build the menu anew as their page is left with High contrast changed;
// a run takes it when it starts).
#include <functional>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace earshot {

class LookSwitch : public engine::ComponentOf<LookSwitch> {
public:
    LookSwitch(engine::Toggle& toggle, std::function<bool()> read, std::function<void(bool)> write);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Toggle& toggle;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

} // namespace earshot
