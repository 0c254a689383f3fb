#pragma once
// Where the tests find the baked tree and the repo's sources.
#include <cstdlib>
#include <filesystem>

namespace earshot::test {

inline std::filesystem::path bakedTree() {
    const char* env = std::getenv("EARSHOT_TEST_ASSETS");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR);
}

inline std::filesystem::path sourceDir() { return EARSHOT_SOURCE_DIR; }

}  // namespace earshot::test
