/*
 * Turns the level files of one folder into shared, unchanging records keyed by Index. Each file
 * passes from JSON to record, through LevelReviewer, then a test for a taken Index, and only a
 * level that passes them all is moved into the map. The reviewer may alter the record on the way,
 * so the stored values can differ from the file's.
 */
#include "content/LevelCatalogue.h"

#include "content/LevelReviewer.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"

namespace earshot {

LevelCatalogue ReadLevelCatalogue(const engine::Resources& resources, bool includeDrafts) {
    LevelCatalogue levels;
    const LevelReviewer reviewer(resources);
    // Remembers which file took an Index, so the warning about a duplicate can name it.
    std::map<int, std::string> fileOfIndex;
    for (const auto& entry : resources.List("Levels", engine::AssetKind::Text)) {
        if (!includeDrafts && entry.name.rfind('_', 0) == 0) continue;
        const std::string label = entry.Label();
        try {
            const nlohmann::json doc = resources.ReadTranslatedData(entry);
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
            // Reached only by a level the review lets through, so a rejected file never blocks its
            // Index for a later one.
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
            // Copied out first, so the key does not come from a moved-from record.
            const int index = level.Index;
            levels.emplace(index, std::make_shared<const Level>(std::move(level)));
        } catch (const std::exception& e) {
            // One broken file must not take the whole story with it.
            engine::Log::Error(std::string(e.what()) + " (this level is left out)");
        }
    }
    return levels;
}

} // namespace earshot
