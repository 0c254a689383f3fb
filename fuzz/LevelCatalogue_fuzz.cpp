// Fuzz target: any bytes as a whole content folder, the enemy kinds and the level files, read
// through the game's own catalogue. The input is split at lines "----": the first part is
// templates/enemies.json, each later part one level file. Whatever the files hold, every level
// the catalogue offers must be one a player can finish: its values inside their ranges, something
// to spawn, and only enemy kinds the templates name.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "content/EnemyRoster.h"
#include "content/LevelCatalogue.h"
#include "content/LevelLimits.h"
#include "core/Lane.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using earshot::LevelLimits;

const fs::path& Root() {
    static const fs::path root = [] {
        // In memory where the system has it: every input is written out as files.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("earshot-fuzz-catalogue-" + std::to_string(getpid()));
        fs::remove_all(p);
        fs::create_directories(p / "templates");
        fs::create_directories(p / "Levels");
        engine::Log::SetQuiet(true);
        return p;
    }();
    return root;
}

// The content folder as files, kept from one input to the next: a file is written only when its
// bytes change and removed when the input no longer has it, so most inputs (one part mutated) cost
// one write. The catalogue still lists and reads every file from disk, as the game does.
class ContentFiles {
public:
    using FileOf = std::function<fs::path(std::size_t)>;
    explicit ContentFiles(FileOf fileOf) : fileOf(std::move(fileOf)) {}

    void Put(std::size_t slot, std::string_view bytes) {
        if (slot >= held.size()) held.resize(slot + 1);
        if (held[slot] && *held[slot] == bytes) return;
        const int fd = ::open(fileOf(slot).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        assert(fd >= 0 && "the fuzz folder can be written");
        for (std::string_view rest = bytes; !rest.empty();) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            assert(n > 0 && "the fuzz folder has room");
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::close(fd);
        held[slot] = std::string(bytes);
    }
    // Removes the files of every slot from `used` on.
    void KeepFirst(std::size_t used) {
        for (std::size_t slot = used; slot < held.size(); ++slot) {
            if (held[slot]) ::unlink(fileOf(slot).c_str());
        }
        if (held.size() > used) held.resize(used);
    }

private:
    FileOf fileOf;
    std::vector<std::optional<std::string>> held;
};

bool Inside(float v, float low, float high) { return v >= low && v <= high; }

void CheckOffered(const earshot::Level& level, const earshot::EnemyRoster& roster) {
    assert(!earshot::IsEndless(level) && "the endless index is never a story level");
    assert(level.PlayerLives >= LevelLimits::MIN_LIVES && level.PlayerLives <= LevelLimits::MAX_LIVES);
    assert(Inside(level.FogDistance, LevelLimits::MIN_FOG_DISTANCE, LevelLimits::MAX_FOG_DISTANCE));
    assert(Inside(level.BadPerformanceThreshold, LevelLimits::MIN_PERFORMANCE_THRESHOLD,
                  LevelLimits::MAX_PERFORMANCE_THRESHOLD));
    assert(level.Name.size() <= 4 * LevelLimits::MAX_NAME_CHARACTERS);
    bool spawns = false;
    for (const auto& wave : level.EnemySpawnData) {
        assert(Inside(wave.WaitTime, LevelLimits::MIN_WAIT_SECONDS, LevelLimits::MAX_WAIT_SECONDS));
        assert(Inside(wave.SpawnDistance, LevelLimits::MIN_SPAWN_DISTANCE, LevelLimits::MAX_SPAWN_DISTANCE));
        assert(Inside(wave.DifficultyMultiplier, LevelLimits::MIN_DIFFICULTY, LevelLimits::MAX_DIFFICULTY));
        if (wave.EnemiesToSpawn.empty()) continue;
        spawns = true;
        assert(!wave.Lanes.empty() && "a wave with enemies names a lane");
        for (const auto& kind : wave.EnemiesToSpawn) {
            assert(roster.GetState() != earshot::EnemyRoster::State::Broken && "no level plays without its enemies");
            assert((roster.GetState() == earshot::EnemyRoster::State::Absent || roster.Knows(kind)) &&
                   "an offered level names only known kinds");
        }
    }
    assert(spawns && "an offered level has something to beat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    // Slot 0 is templates/enemies.json, slot n the level file "Level n".
    static ContentFiles files([&root](std::size_t slot) {
        return slot == 0 ? root / "templates" / "enemies.json" : root / "Levels" / ("Level " + std::to_string(slot) + ".json");
    });
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view SEPARATOR = "\n----\n";
    std::size_t part = 0;
    while (true) {
        const auto cut = text.find(SEPARATOR);
        files.Put(part, text.substr(0, cut));
        ++part;
        if (cut == std::string_view::npos || part > 16) break;
        text.remove_prefix(cut + SEPARATOR.size());
    }
    files.KeepFirst(part);
    const engine::Resources resources(root);
    const auto roster = earshot::EnemyRoster::Read(resources);
    for (const auto& [index, level] : earshot::ReadLevelCatalogue(resources, true)) {
        assert(level && level->Index == index);
        CheckOffered(*level, roster);
    }
    return 0;
}
