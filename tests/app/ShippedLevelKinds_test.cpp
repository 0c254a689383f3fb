// The shipped levels against the enemy kinds: every kind a level can draw must be beaten by one of
// the four spells that level allows. A level with a disabled spell that still draws a kind weak
// only to it leaves the player with nothing to answer it but the super spell (if that is even on);
// a quick player loses a life there and a slow one cannot tell why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Levels.h"
#include "support/ShippedLevels.h"

namespace {

using testing_support::BakedAssets;

TEST(ShippedLevelKinds, EveryKindALevelDrawsIsBeatenByASpellItAllows) {
    const auto levels = testing_support::ShippedLevels();
    ASSERT_FALSE(levels.empty());

    std::ifstream in(BakedAssets() / "templates" / "enemies.json");
    ASSERT_TRUE(in) << "templates/enemies.json";
    std::map<std::string, std::vector<std::string>> weaknesses;
    const auto templates = nlohmann::json::parse(in);
    for (const auto& kind : templates["enemies"]) {
        weaknesses[kind["name"]] = kind["weaknesses"].get<std::vector<std::string>>();
    }

    for (const auto& level : levels) {
        const std::map<std::string, bool> allowed{{"Earth", !level->DisableEarthSpell},
                                                  {"Fire", !level->DisableFireSpell},
                                                  {"Lightning", !level->DisableLightningSpell},
                                                  {"Water", !level->DisableWaterSpell}};
        for (size_t w = 0; w < level->EnemySpawnData.size(); ++w) {
            for (const auto& name : level->EnemySpawnData[w].EnemiesToSpawn) {
                const std::string where = "level " + std::to_string(level->Index) + " (" + level->Name + "), wave " +
                                          std::to_string(w) + ", \"" + name + "\"";
                const auto kind = weaknesses.find(name);
                ASSERT_NE(kind, weaknesses.end()) << where << ": no such enemy kind";
                bool beatable = false;
                for (const auto& element : kind->second) {
                    const auto spell = allowed.find(element);
                    if (spell != allowed.end() && spell->second) beatable = true;
                }
                EXPECT_TRUE(beatable) << where << ": weak only to spells the level disables";
            }
        }
    }
}

} // namespace
