/*
 * Builds the field's configuration from three independent loads on top of the built-in values. A
 * result is moved in only if its load returned one, so a failed load does not disturb the other
 * parts.
 */
#include "scenes/CombatData.h"

#include "engine/resources/ResourceData.h"
#include "engine/resources/Resources.h"

namespace earshot {

CombatConfig CombatConfig::Load() {
    const auto& resources = engine::Resources::Global();
    CombatConfig config;
    if (auto combat = resources.LoadData<CombatData>("data", "combat")) config.combat = std::move(*combat);
    if (auto enemies = resources.LoadData<EnemyTemplatesFile>("templates", "enemies")) {
        config.enemies = std::move(enemies->enemies);
    }
    if (auto spells = resources.LoadData<SpellTemplatesFile>("templates", "spells")) {
        config.spells = std::move(spells->spells);
    }
    return config;
}

} // namespace earshot
