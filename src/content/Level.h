#pragma once
// A level definition: one JSON file per story level in the resource folder "Levels", read field by
// field by name (absent keys keep the defaults below). The endless challenge uses the same record,
// built in code by GenerateEndlessLevel.
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/EnemySpawnData.h"
#include "engine/json/JsonFields.h"

namespace earshot {

struct Level {
    // The index that marks the generated endless level.
    static constexpr int ENDLESS_INDEX = 88888888;
    // On this level the friend's death loses the run.
    static constexpr int FRIEND_LEVEL_INDEX = 16;
    // The environment scenes an endless run draws from.
    static constexpr std::array<std::string_view, 5> Environments{"Caves", "Forest", "Cursed Forest", "Snow Forest",
                                                                  "Village"};

    std::string Name;          // may hold line breaks; "TUTORIAL..." (any case) marks a tutorial
    int Index = 0;             // unique key and place in the story order
    std::string Music;         // empty plays none
    std::string Environment = "Caves";
    std::string Ambience;      // empty: the environment's name is used
    std::string FogColor = "#525873";
    float FogDistance = 25.0f;
    int PlayerLives = 3;
    float BadPerformanceThreshold = 0.0f;
    bool DisableEarthSpell = false;
    bool DisableFireSpell = false;
    bool DisableLightningSpell = false;
    bool DisableWaterSpell = false;
    bool EnableSuperSpell = false;
    bool HideSpellCueElements = false;
    bool ShuffleSpellOrder = false;
    std::string Unlock;        // the unlock this level grants; such a level gives no stars
    std::vector<int> HatUnlocks;  // hats granted once story progress reaches this Index (empty: none)
    bool StartWithSuperSpell = false;
    bool ReadSuperSpellHint = false;
    bool DisablePerformanceComments = false;
    std::string IntroFace = "Zadavozir Smiling";
    std::vector<std::string> IntroVoiceLines{""};  // empty entries are skipped
    std::vector<std::string> OutroVoiceLines{""};
    // Every level file gives its waves: the default single entry cannot be spawned from.
    std::vector<earshot::EnemySpawnData> EnemySpawnData{earshot::EnemySpawnData{}};

    // A level with an unlock gives no stars.
    bool CanGetStars() const { return Unlock.empty(); }

    // A new endless-challenge record. Draws, in this order, from the engine's global random
    // generator: the environment, the music, the intro line.
    static Level GenerateEndlessLevel();
    // The record of the next try after an endless run of `previous` (a restart): a new one, drawn
    // as above, that keeps the run's music, fog, lives and super spell, which the endless page may
    // have set from the worn hat. Everything else (the environment too) is drawn again.
    static Level GenerateEndlessLevelAfter(const Level& previous);

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using L = Level;
        return std::tuple{Field{"Name", &L::Name},
                          Field{"Index", &L::Index},
                          Field{"Music", &L::Music},
                          Field{"Environment", &L::Environment},
                          Field{"Ambience", &L::Ambience},
                          Field{"FogColor", &L::FogColor},
                          Field{"FogDistance", &L::FogDistance},
                          Field{"PlayerLives", &L::PlayerLives},
                          Field{"BadPerformanceThreshold", &L::BadPerformanceThreshold},
                          Field{"DisableEarthSpell", &L::DisableEarthSpell},
                          Field{"DisableFireSpell", &L::DisableFireSpell},
                          Field{"DisableLightningSpell", &L::DisableLightningSpell},
                          Field{"DisableWaterSpell", &L::DisableWaterSpell},
                          Field{"EnableSuperSpell", &L::EnableSuperSpell},
                          Field{"HideSpellCueElements", &L::HideSpellCueElements},
                          Field{"ShuffleSpellOrder", &L::ShuffleSpellOrder},
                          Field{"Unlock", &L::Unlock},
                          Field{"HatUnlocks", &L::HatUnlocks},
                          Field{"StartWithSuperSpell", &L::StartWithSuperSpell},
                          Field{"ReadSuperSpellHint", &L::ReadSuperSpellHint},
                          Field{"DisablePerformanceComments", &L::DisablePerformanceComments},
                          Field{"IntroFace", &L::IntroFace},
                          Field{"IntroVoiceLines", &L::IntroVoiceLines},
                          Field{"OutroVoiceLines", &L::OutroVoiceLines},
                          Field{"EnemySpawnData", &L::EnemySpawnData}};
    }

private:
    static constexpr std::array<std::string_view, 9> endlessMusic{
        "An Ode to Tavrin", "Become a Wizard Master", "Dance of the Elements", "Level 1",      "Mind Journey",
        "Misplaced Magicks", "Sorcery",               "The Majesty of Magic",  "QuillmereMusic"};
};

// The level is the generated endless challenge, not a story level (it alone has ENDLESS_INDEX).
constexpr bool IsEndless(const Level& level) { return level.Index == Level::ENDLESS_INDEX; }

} // namespace earshot
