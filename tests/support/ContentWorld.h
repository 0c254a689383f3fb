/*
 * Writes the given files to disk, points the process-wide resource root and settings store at
 * them, then creates the services on one object, links them and hands their pointers to App. The
 * log flags, resource root, store and App are shared by the whole process, so only one instance
 * should be alive at a time.
 */
#pragma once
// A stand-in for the "_preload" object: the content services on one object, registered with App,
// reading level and hat files from a temporary assets folder and keeping settings in a temporary
// data folder.
#include <string>
#include <utility>
#include <vector>

#include "content/Hats.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "content/Unlocks.h"
#include "game/App.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempDir.h"

namespace testing_support {

// "Levels/a.json" -> file content
using Files = std::vector<std::pair<std::string, std::string>>;

// The extra text is spliced in raw between Index and EnemySpawnData, so it must be whole members
// without a comma at either end: "\"A\": 1" gives ..."Index": 4, "A": 1, "EnemySpawnData"...
inline std::string LevelJson(int index, const std::string& extra = "") {
    return "{\"Name\": \"Level " + std::to_string(index) + "\", \"Index\": " + std::to_string(index) +
           (extra.empty() ? "" : ", " + extra) + ", \"EnemySpawnData\": [{}]}";
}

inline std::string HatJson(int id) {
    return "{\"Id\": " + std::to_string(id) + ", \"Name\": \"Hat " + std::to_string(id) + "\", \"ScoreBonus\": 0.1}";
}

class ContentWorld {
public:
    explicit ContentWorld(const Files& files, earshot::Preferences::Defaults defaults = {},
                          earshot::Hats::Thresholds thresholds = {}) {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        for (const auto& [path, content] : files) dir.Write("assets/" + path, content);
        engine::Resources::SetGlobalRoot(dir.Path() / "assets");
        engine::SettingsStore::Configure(dir.Path() / "data");
        // The files and both roots are in place before this object exists, so its components work
        // on this test's folder.
        auto& preload = world.CreateObject("_preload");
        levels = &preload.AddComponent<earshot::Levels>();
        prefs = &preload.AddComponent<earshot::Preferences>(defaults);
        hats = &preload.AddComponent<earshot::Hats>(thresholds);
        unlocks = &preload.AddComponent<earshot::Unlocks>();
        prefs->UseLevels(*levels);
        hats->UseServices(*prefs, *levels);
        earshot::App::SetLevels(levels);
        earshot::App::SetPreferences(prefs);
        earshot::App::SetHats(hats);
        earshot::App::SetUnlocks(unlocks);
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;
    ~ContentWorld() {
        // App holds plain pointers into the world, so they are dropped while the world still
        // exists; members are destroyed after this body.
        earshot::App::Clear();
        engine::SettingsStore::ConfigureInMemory();
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }

    engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
    // The store as a fresh start would find it on disk.
    engine::SettingsStore Reopened() { return engine::SettingsStore(Store().File()); }

    // Declared before the world, so the folder outlives the components.
    TempDir dir;
    engine::World world;
    earshot::Levels* levels = nullptr;
    earshot::Preferences* prefs = nullptr;
    earshot::Hats* hats = nullptr;
    earshot::Unlocks* unlocks = nullptr;
};

} // namespace testing_support
