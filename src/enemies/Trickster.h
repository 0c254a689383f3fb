#pragma once
// A trickster dodges: once it has taken enough good hits and is still alive, it jumps to one of the
// other two lanes, knocked back towards that lane's far end, possibly as another trickster kind,
// and keeps its remaining lives. The jump is a fresh clone in the new lane; the old one is removed
// without dying, so a switch never counts as a defeat. A call names the new lane as it lands.
#include <string>
#include <vector>

#include "core/Lane.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace earshot {

class Enemy;

class Trickster : public engine::ComponentOf<Trickster> {
public:
    struct Settings {
        float knockbackDistance = 0.2f;           // fraction of the lane's length it is pushed back
        std::vector<const Enemy*> tricksterTemplates;   // what a switched trickster is re-created as
        // Sound effects announcing a switch into that lane (one is drawn per switch).
        std::vector<std::string> laneSwitchLeft, laneSwitchMiddle, laneSwitchRight;
        RunContextPtr run;
    };
    static constexpr float LANE_SWITCH_VOLUME = 0.5f;

    Trickster() = default;
    explicit Trickster(Settings s) : settings(std::move(s)) {}

    void HandleGoodHit();

    // Good hits needed before a switch; carried along to every clone.
    int DamageThreshold = 1;
    int DamageTaken() const { return damageTaken; }
    const std::vector<Lane>& LanesToChoose() const { return lanesToChoose; }
    void SetTemplates(std::vector<const Enemy*> templates) { settings.tricksterTemplates = std::move(templates); }
    // The calls announcing a switch into that lane.
    const std::vector<std::string>& LaneSwitchSounds(Lane lane) const;

protected:
    void Start() override;

private:
    Settings settings;
    Enemy* enemy = nullptr;
    std::vector<Lane> lanesToChoose;
    int damageTaken = 0;
};

} // namespace earshot
