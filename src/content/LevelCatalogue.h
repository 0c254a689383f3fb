#pragma once
// Reads the story's level files, the way the game offers them: each file of the resource folder
// "Levels" is read, reviewed (content/LevelReviewer.h) and kept under its Index unless the review
// leaves it out or an earlier file has the Index. Every change and omission is logged, naming the
// file and key. Files whose names begin with "_" (drafts) are read only when asked.
#include <map>
#include <memory>

#include "content/Level.h"
#include "engine/resources/Resources.h"

namespace earshot {

using LevelCatalogue = std::map<int, std::shared_ptr<const Level>>;

LevelCatalogue ReadLevelCatalogue(const engine::Resources& resources, bool includeDrafts);

} // namespace earshot
