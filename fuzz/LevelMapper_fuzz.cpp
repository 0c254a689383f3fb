// Fuzz target: any bytes as a level file. The mapper must either fill a level or raise MapError;
// any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/Level.h"
#include "engine/json/JsonMapper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        earshot::Level level = engine::json::Read<earshot::Level>(text, "fuzz.json");
        // Touch what the game reads first, so a bad record cannot hide.
        volatile std::size_t n = level.EnemySpawnData.size() + level.Name.size() + level.HatUnlocks.size();
        (void)n;
    } catch (const engine::json::MapError& e) {
        volatile std::size_t n = std::string_view(e.what()).size();
        (void)n;
    }
    return 0;
}
