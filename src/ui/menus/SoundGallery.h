#pragma once
// The sound gallery's player: each entry is a sound a player must know in play, heard where it
// belongs (its lane's pan, near at full volume or far as an enemy just appeared), then named and
// explained by the screen reader once it has sounded ("Fire elemental. Beaten by water."): a loop
// sounds for LONGEST_SECONDS at most. A new entry cuts the sound of the one before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Lane.h"
#include "engine/scene/Component.h"
#include "player/LaneLoops.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace earshot {

class Preferences;

class SoundGallery : public engine::ComponentOf<SoundGallery> {
public:
    struct Entry {
        std::string label;   // the button's name
        std::string text;    // said after the sound
        std::string sound;   // the clip's name, for the trace
        std::shared_ptr<const engine::AudioClip> clip;
        LaneLoops marked;    // a lane sound's plain and lane-marked clips, played as the lane marks are set
        Lane lane = Lane::Middle;
        float volume = 1;
    };

    static constexpr double LONGEST_SECONDS = 2.5;

    SoundGallery(engine::AudioSource& source, const Preferences& preferences, std::vector<Entry> entries);
    // An entry whose clip was not in when the page was built (it comes in a pack): fetch fills its
    // clips once they are in, and returns true while they are still coming, when `loading` is said
    // instead. Without it such an entry says its text alone.
    using Fetch = std::function<bool(Entry& entry)>;
    void UseLateClips(Fetch fetchClips, std::string loadingText) {
        fetch = std::move(fetchClips);
        loading = std::move(loadingText);
    }

    const std::vector<Entry>& Entries() const { return entries; }
    void Play(size_t index);

protected:
    void OnDisable() override;

private:
    engine::Routine SayAfter(double seconds, std::string text);

    engine::AudioSource& source;
    const Preferences& preferences;
    std::vector<Entry> entries;
    engine::RoutineHandle saying;
    Fetch fetch;
    std::string loading;
};

} // namespace earshot
