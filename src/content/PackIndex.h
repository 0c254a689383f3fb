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
        // The language whose voice lines the packs hold ("es"); none: every player needs them.
        std::string language;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"index", &LevelPacks::index}, Field{"packs", &LevelPacks::packs},
                              Field{"language", &LevelPacks::language}};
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
    struct Data {
        std::vector<LevelPacks> levels;
        std::vector<ClipPack> clips;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"levels", &Data::levels}, Field{"clips", &Data::clips}};
        }
    };

    PackIndex() = default;
    explicit PackIndex(Data data) : data(std::move(data)) {}
    // The list under the resources' root; none (the desktop) is an empty index. A broken list is
    // logged and empty: the game then finds what is on disk, as before.
    static PackIndex Load(const engine::Resources& resources);

    // The packs the level of this index needs before it is played in this language (none when they
    // came with the page): every player's, then the language's own voice lines.
    std::vector<std::string> ForLevel(int levelIndex, std::string_view language) const;
    // The pack that brings this clip of the folder ("Music", "Ambience"), or "" when it is there already.
    std::string ForClip(std::string_view folder, std::string_view name) const;

private:
    Data data;
};

} // namespace earshot
