#pragma once
// The level catalogue: every level file of the resource folder "Levels", loaded once when the
// start-up object wakes, looked up by Index. Records are shared and never changed.
//
// A file that cannot be read as a level is logged (file, key, what was expected) and left out; the
// other levels still load. Each record is reviewed first (content/LevelReviewer.h): a value out of
// its range is clamped with a warning naming file and key, and a level that could never be finished
// or heard (nothing to spawn, an enemy kind the game lacks or cannot sound) is left out with an
// error saying why. Files whose names begin with "_" are drafts, loaded only in development mode.
// When two files share an Index, the first in name order wins and the other is logged and left out.
#include <map>
#include <memory>
#include <vector>

#include "content/Level.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"

namespace earshot {

class Levels : public engine::ComponentOf<Levels> {
public:
    // The record with that index; throws KeyNotFoundError "Could not find level with index {0}.".
    const std::shared_ptr<const Level>& GetLevel(int index) const;
    // The record with the smallest index greater than `index`, or null.
    std::shared_ptr<const Level> GetNextLevel(int index) const;
    // All records by ascending index.
    std::vector<std::shared_ptr<const Level>> GetLevels() const;
    // The furthest level a player with this story progress may play: the first one past it, or
    // the last level once every one is won. Null for an empty catalogue.
    std::shared_ptr<const Level> GetFurthestLevel(int storyProgress) const;
    int GetLevelCountWithStars() const;

    // Fills the catalogue from a folder (Awake does this with the global resources). Replaces
    // whatever was loaded before.
    void Load(const engine::Resources& resources, bool includeDrafts = false);
    // Puts a record in directly (tests and tools); the first record of an index stays.
    void Add(Level level);

protected:
    void Awake() override;

private:
    std::map<int, std::shared_ptr<const Level>> levels;
};

} // namespace earshot
