#pragma once
// The baked assets the tests play with, and the levels shipped in them.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/Levels.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace testing_support {

// EARSHOT_TEST_ASSETS points a run at another bake (the suite sets it to the build's own).
inline std::filesystem::path BakedAssets() {
    const char* assets = std::getenv("EARSHOT_TEST_ASSETS");
    return assets ? std::filesystem::path(assets) : std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR);
}

// Every shipped level in campaign order. The log is quieted first: tests that play the levels
// through the executable read the catalogue only to know what to play.
inline std::vector<std::shared_ptr<const earshot::Level>> ShippedLevels() {
    engine::Log::SetQuiet(true);
    engine::Resources assets(BakedAssets());
    earshot::Levels catalogue;
    catalogue.Load(assets);
    return catalogue.GetLevels();
}

} // namespace testing_support
