#pragma once
#include <vector>

#include "player/RunContext.h"
#include "scenes/CombatData.h"

namespace earshot {

class Enemy;
class SfxLibrary;

// Adds the trickster, friend, body and boss parts the data gives to the built templates (the kinds
// they name must be among them). A name with no kind is logged once and left out.
void AddSpecialEnemyParts(const std::vector<Enemy*>& templates, const std::vector<EnemyTemplateData>& data,
                          SfxLibrary& sfx, const RunContextPtr& run);

} // namespace earshot
