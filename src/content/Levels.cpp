/*
 * Answers every lookup from one map sorted by Index, which Awake fills through Load and Add can
 * extend.
 */
#include "content/Levels.h"

#include "content/LevelCatalogue.h"
#include "core/KeyNotFoundError.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"
#include "engine/scene/World.h"

namespace earshot {

// The reference is to the map's own pointer and ends when Load replaces the map; copy the
// shared_ptr to keep a record longer.
const std::shared_ptr<const Level>& Levels::GetLevel(int index) const {
    auto it = levels.find(index);
    if (it == levels.end()) throw KeyNotFoundError("Could not find level with index " + std::to_string(index) + ".");
    return it->second;
}

std::shared_ptr<const Level> Levels::GetNextLevel(int index) const {
    auto it = levels.upper_bound(index);
    return it == levels.end() ? nullptr : it->second;
}

std::shared_ptr<const Level> Levels::GetFurthestLevel(int storyProgress) const {
    if (levels.empty()) return nullptr;
    // With levels 1, 2 and 5, progress 2 gives level 5; progress 5 finds nothing greater and falls
    // through to the last level, 5 again.
    if (auto next = GetNextLevel(storyProgress)) return next;
    return levels.rbegin()->second;
}

std::vector<std::shared_ptr<const Level>> Levels::GetLevels() const {
    std::vector<std::shared_ptr<const Level>> out;
    out.reserve(levels.size());
    for (const auto& [index, level] : levels) out.push_back(level);
    return out;
}

int Levels::GetLevelCountWithStars() const {
    int count = 0;
    for (const auto& [index, level] : levels) count += level->CanGetStars() ? 1 : 0;
    return count;
}

void Levels::Load(const engine::Resources& resources, bool includeDrafts) {
    levels = ReadLevelCatalogue(resources, includeDrafts);
}

void Levels::Add(Level level) {
    // Copied out first, since the next line moves from level.
    int index = level.Index;
    levels.emplace(index, std::make_shared<const Level>(std::move(level)));
}

void Levels::Awake() { Load(engine::Resources::Global(), GetWorld().App().IsDevMode()); }

} // namespace earshot
