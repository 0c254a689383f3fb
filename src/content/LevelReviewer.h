#pragma once
// Judges a level record read from a file before it is offered: every value kept within its range
// (content/LevelLimits.h), every enemy it names known and heard, every key one the game reads, and
// something to spawn. The catalogue and `earshot levels check` both go through it, so the check
// reports exactly what the game would change or leave out.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/EnemyRoster.h"
#include "content/LevelFinding.h"
#include "content/PackIndex.h"
#include "engine/resources/Resources.h"

namespace earshot {

struct Level;

class LevelReviewer {
public:
    // Enemy kinds from the content's "templates/enemies", their loops from its "Sfx" folder and the
    // intro faces from its "Pictures" folder. A folder that is missing is not checked.
    explicit LevelReviewer(const engine::Resources& content);
    LevelReviewer(const engine::Resources& content, EnemyRoster roster);

    // Reviews `level`, freshly filled from `doc`, and brings its values into range in place.
    std::vector<LevelFinding> Review(const nlohmann::json& doc, Level& level) const;

    const EnemyRoster& Roster() const { return roster; }

private:
    // Why the kind would be silent ("" when one of its clips is there and can be read).
    const std::string& SoundProblem(const std::string& kind) const;
    // What keeps one "Sfx" clip from playing ("" for nothing).
    std::string ClipProblem(const std::string& clip) const;

    const engine::Resources& content;
    EnemyRoster roster;
    bool checkSounds = false;
    // Kinds whose sounds, and pictures, that come in a pack when a level needs them (the web
    // build): not on disk yet.
    PackIndex packs;
    std::set<std::string, std::less<>> pictures;
    mutable std::map<std::string, std::string, std::less<>> soundProblems;   // by kind
};

// True when any finding leaves the level out.
bool LeavesOut(const std::vector<LevelFinding>& findings);

} // namespace earshot
