#pragma once
// The content check behind `earshot levels check [DIR]`: reads every level file the way the catalogue
// does and reports, per file, what would go wrong in play. A problem is anything the catalogue would
// drop or the game would quietly replace: a file that does not map to a level, a duplicate Index,
// no waves, a lane, environment or fog colour that names nothing, an unlock or hat that does not
// exist. Drafts ("_" files) are checked too.
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace earshot {

struct LevelCheckReport {
    std::string text;   // one line per file, then a summary line
    int files = 0;
    int filesWithProblems = 0;
    bool Ok() const { return filesWithProblems == 0; }
};

// Checks the level files of `folder` in `levels` ("" for its root). Unlock names and hat Ids are
// looked up in the "Unlocks" and "Wizarding Hats" folders of `content`.
LevelCheckReport CheckLevels(const engine::Resources& levels, std::string_view folder, const engine::Resources& content);

// The command: no argument checks the assets' "Levels" folder, else the folder given; `--assets ROOT`
// checks against that content (enemy kinds, clips, pictures) instead of the game's own. Puts the
// report in `out` and returns the exit status (1 when anything is wrong, 2 for a bad argument).
int RunLevelsCheck(int argc, const char* const* argv, std::string& out);

} // namespace earshot
