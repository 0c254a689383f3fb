#include "content/PackIndex.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"

namespace earshot {

namespace {
constexpr const char* kIndexName = "packs";
} // namespace

PackIndex PackIndex::Load(const engine::Resources& resources) {
    auto entry = resources.Find("", kIndexName, engine::AssetKind::Data);
    if (!entry) return {};
    try {
        return PackIndex(resources.ReadData<Data>(*entry));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + " (the list of packs is left out: every asset is looked for on disk)");
        return {};
    }
}

namespace {
void AddOnce(std::vector<std::string>& out, const std::vector<std::string>& packs) {
    for (const auto& pack : packs) {
        if (std::find(out.begin(), out.end(), pack) == out.end()) out.push_back(pack);
    }
}
} // namespace

std::vector<std::string> PackIndex::ForLevel(int levelIndex, std::string_view language) const {
    std::vector<std::string> out;
    for (const auto& level : data.levels) {
        if (level.index == levelIndex && (level.language.empty() || level.language == language)) AddOnce(out, level.packs);
    }
    return out;
}

std::vector<std::string> PackIndex::ForEndless() const {
    std::vector<std::string> out;
    AddOnce(out, data.endless);
    for (const auto& kind : data.enemies) AddOnce(out, kind.packs);
    return out;
}

std::vector<std::string> PackIndex::ForEnemies(const std::vector<std::string>& kinds) const {
    std::vector<std::string> out;
    for (const auto& kind : data.enemies) {
        if (std::find(kinds.begin(), kinds.end(), kind.name) != kinds.end()) AddOnce(out, kind.packs);
    }
    return out;
}

std::string PackIndex::ForClip(std::string_view folder, std::string_view name) const {
    for (const auto& clip : data.clips) {
        if (clip.folder == folder && clip.name == name) return clip.pack;
    }
    return {};
}

std::string PackIndex::ForFile(std::string_view path) const {
    for (const auto& file : data.files) {
        if (file.path == path) return file.pack;
    }
    return {};
}

} // namespace earshot
