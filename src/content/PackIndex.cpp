/*
 * Reads the pack list once into plain vectors and answers each query by scanning them in the
 * list's own order, so an empty index gives empty answers.
 */
#include "content/PackIndex.h"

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

std::vector<std::string> PackIndex::ForLevel(int levelIndex, std::string_view language) const {
    std::vector<std::string> out;
    for (const auto& level : data.levels) {
        // An entry without a language fits every player; otherwise the codes must be equal, so
        // "es" does not match "es-MX". Several entries may fit one level, and their packs are
        // joined with duplicates kept.
        if (level.index != levelIndex || (!level.language.empty() && level.language != language)) continue;
        out.insert(out.end(), level.packs.begin(), level.packs.end());
    }
    return out;
}

std::string PackIndex::ForClip(std::string_view folder, std::string_view name) const {
    for (const auto& clip : data.clips) {
        if (clip.folder == folder && clip.name == name) return clip.pack;
    }
    return {};
}

} // namespace earshot
