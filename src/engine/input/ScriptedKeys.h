#pragma once
// Key presses played from a script at set times, as if a player pressed them: an event source like
// the window's, so the presses take the same road (menus, gestures, the game's keys).
//
// Times are the world's real seconds since start (simulated seconds in a headless run). A press is
// released `hold` seconds later, or at the next poll when no hold is given, so a short press reaches
// the game as one press and one release in separate frames. Presses due in the same poll are given
// in script order, one per poll, so two keys at the same moment are two frames' worth of input.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/PlatformEvent.h"

namespace engine {

class FrameTime;

struct ScriptedKey {
    double at = 0;       // seconds after start
    KeyEvent key;        // the key (down)
    double hold = 0;     // seconds held; 0 releases it at the next poll
};

class ScriptedKeys : public EventSource {
public:
    // Parses "T:KEY,T:KEY/D,...": T seconds, KEY a key name (KeyNames.h), D seconds held. On a
    // mistake gives nothing and puts a message naming the bad entry in *error.
    static std::optional<std::vector<ScriptedKey>> Parse(std::string_view script, std::string* error = nullptr);

    // clock must outlive the source.
    ScriptedKeys(const FrameTime& clock, std::vector<ScriptedKey> keys);

    void Poll(std::vector<PlatformEvent>& out) override;
    // Every press and release has been given.
    bool Finished() const { return next_ >= keys_.size() && held_.empty(); }

private:
    struct Held {
        KeyEvent key;
        double releaseAt;
    };
    const FrameTime& clock_;
    std::vector<ScriptedKey> keys_;
    size_t next_ = 0;
    std::vector<Held> held_;
};

} // namespace engine
