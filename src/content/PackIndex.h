#pragma once
// Which packs of assets a level and a music track need before they are heard: the list "packs" at
// the root of the assets, which the web build writes when it splits its assets into packs. The
// desktop has no such list: everything is on disk, and nothing needs a pack.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"

namespace engine {
class Resources;
}

namespace earshot {

class PackIndex {
public:
    struct LevelPacks {
        int index = 0;
        std::vector<std::string> packs;
        // A language code ("es") for the level's voice lines in that language, fetched only for a
        // player of it; empty for what every player needs.
        std::string language;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"index", &LevelPacks::index}, Field{"packs", &LevelPacks::packs},
                              Field{"language", &LevelPacks::language}};
        }
    };
    // The packs an enemy kind's sounds come in (a kind the first level never meets).
    struct EnemyPacks {
        std::string name;
        std::vector<std::string> packs;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"name", &EnemyPacks::name}, Field{"packs", &EnemyPacks::packs}};
        }
    };
    // A music track or an ambience that comes in a pack of its own (heard once it is in).
    struct ClipPack {
        std::string folder;
        std::string name;
        std::string pack;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"folder", &ClipPack::folder}, Field{"name", &ClipPack::name},
                              Field{"pack", &ClipPack::pack}};
        }
    };
    // A file outside the assets that comes in a pack (the headphone mode's), by its path.
    struct FilePack {
        std::string path;
        std::string pack;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"path", &FilePack::path}, Field{"pack", &FilePack::pack}};
        }
    };
    struct Data {
        std::vector<LevelPacks> levels;
        std::vector<ClipPack> clips;
        std::vector<EnemyPacks> enemies;
        std::vector<FilePack> files;
        std::vector<std::string> endless;   // what endless mode needs besides every enemy kind's sounds
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"levels", &Data::levels}, Field{"clips", &Data::clips},
                              Field{"enemies", &Data::enemies}, Field{"files", &Data::files},
                              Field{"endless", &Data::endless}};
        }
    };

    PackIndex() = default;
    explicit PackIndex(Data data) : data(std::move(data)) {}
    // The list under the resources' root; none (the desktop) is an empty index. A broken list is
    // logged and empty: the game then finds what is on disk, as before.
    static PackIndex Load(const engine::Resources& resources);

    // The packs the level of this index needs before it is played by a player of the language
    // (none when they came with the page), each once.
    std::vector<std::string> ForLevel(int levelIndex, std::string_view language = {}) const;
    // What endless mode needs: its own packs, and every enemy kind's (it may send any).
    std::vector<std::string> ForEndless() const;
    // The packs of the sounds of these enemy kinds (a kind not listed came with the page), each once.
    std::vector<std::string> ForEnemies(const std::vector<std::string>& kinds) const;
    // The pack that brings this clip of the folder ("Music", "Ambience"), or "" when it is there already.
    std::string ForClip(std::string_view folder, std::string_view name) const;
    // The pack that brings the file at this path, or "" when it is there already.
    std::string ForFile(std::string_view path) const;

private:
    Data data;
};

} // namespace earshot
