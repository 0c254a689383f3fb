#include "content/Levels.h"

#include "content/LevelReviewer.h"
#include "core/KeyNotFoundError.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"
#include "engine/scene/World.h"

namespace earshot {

const std::shared_ptr<const Level>& Levels::GetLevel(int index) const {
    auto it = levels.find(index);
    if (it == levels.end()) throw KeyNotFoundError("Could not find level with index " + std::to_string(index) + ".");
    return it->second;
}

std::shared_ptr<const Level> Levels::GetNextLevel(int index) const {
    auto it = levels.upper_bound(index);
    return it == levels.end() ? nullptr : it->second;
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
    levels.clear();
    const LevelReviewer reviewer(resources);
    std::map<int, std::string> fileOfIndex;
    for (const auto& entry : resources.List("Levels", engine::AssetKind::Text)) {
        if (!includeDrafts && entry.name.rfind('_', 0) == 0) continue;
        const std::string label = entry.Label();
        try {
            const nlohmann::json doc = engine::json::Parse(resources.ReadText(entry), label);
            Level level;
            engine::json::Fill(doc, level, label);
            const auto findings = reviewer.Review(doc, level);
            if (LeavesOut(findings)) {
                // Offered, it could never be finished (or never heard): the player never meets it.
                for (const auto& f : findings) {
                    if (f.effect == LevelFinding::Effect::LeftOut)
                        engine::Log::Error(label + ": " + f.Text() + " (this level is left out)");
                }
                continue;
            }
            for (const auto& f : findings) engine::Log::Warning(label + ": " + f.Text());
            auto [first, inserted] = fileOfIndex.emplace(level.Index, label);
            if (!inserted) {
                engine::Log::Warning(label + ": key \"Index\": " + std::to_string(level.Index) + " is already used by " +
                                     first->second + " (this level is left out)");
                continue;
            }
            for (std::size_t w = 0; w < level.EnemySpawnData.size(); ++w) {
                level.EnemySpawnData[w].Source = label;
                level.EnemySpawnData[w].SourceKey = "EnemySpawnData[" + std::to_string(w) + "]";
            }
            Add(std::move(level));
        } catch (const std::exception& e) {
            // One broken file must not take the whole story with it.
            engine::Log::Error(std::string(e.what()) + " (this level is left out)");
        }
    }
}

void Levels::Add(Level level) {
    int index = level.Index;
    levels.emplace(index, std::make_shared<const Level>(std::move(level)));
}

void Levels::Awake() { Load(engine::Resources::Global(), GetWorld().App().IsDevMode()); }

} // namespace earshot
