#pragma once
// The enemy kinds a level may name, read from the "templates/enemies" data asset the game scene
// builds its enemies from: each kind's name and the clips it is heard by (its loop; the friend,
// which has none, by its tea-delivery noises). Levels are judged
// against it (content/LevelReview.h) before the catalogue offers them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace earshot {

class EnemyRoster {
public:
    enum class State {
        Absent,   // no templates asset: names are not checked (a bare content folder)
        Broken,   // the asset is there but cannot be read: no level can be played
        Read,
    };

    static EnemyRoster Read(const engine::Resources& content);
    using Clips = std::vector<std::string>;
    // A roster of these kinds, each heard by the named clips (tests and tools).
    static EnemyRoster Of(std::map<std::string, Clips, std::less<>> clipsByKind);

    State GetState() const { return state; }
    // Why the asset could not be read (Broken only), naming the file.
    const std::string& Problem() const { return problem; }
    bool Knows(std::string_view kind) const { return clips.count(kind) > 0; }
    // The clips the kind is heard by (none for a kind it does not know).
    Clips HeardBy(std::string_view kind) const;
    const std::map<std::string, Clips, std::less<>>& Kinds() const { return clips; }

private:
    State state = State::Absent;
    std::string problem;
    std::map<std::string, Clips, std::less<>> clips;
};

} // namespace earshot
