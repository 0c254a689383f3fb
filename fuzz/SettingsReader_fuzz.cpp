// Fuzz target: any bytes as a settings file. Reading never throws; a file that reads as good must
// write back to text that reads as exactly the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SettingsParseResult first = engine::ParseSettingsFile(text);
    if (!first.Ok()) return 0;
    engine::SettingsParseResult again = engine::ParseSettingsFile(engine::WriteSettingsFile(first.entries));
    if (!again.Ok() || again.entries != first.entries || !again.kept.empty()) std::abort();
    // Values the store cannot hold come back as they were read.
    engine::SettingsParseResult kept = engine::ParseSettingsFile(engine::WriteSettingsFile(first.entries, first.kept));
    if (!kept.Ok() || kept.entries != first.entries || kept.kept != first.kept) std::abort();
    return 0;
}
