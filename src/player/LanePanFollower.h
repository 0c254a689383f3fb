#pragma once
#include "content/Preferences.h"
#include "core/Lane.h"
#include "player/LaneLoops.h"
#include "engine/events/Event.h"
#include "engine/scene/Weak.h"

namespace engine {
class AudioSource;
}

namespace earshot {

// Keeps a lane sound's pan where its lane is: set from LanePan when the sound takes its lane, and
// again the moment the narrow-stereo setting changes, so a live enemy or a spell in flight moves
// with the setting. Given the sound's LaneLoops it also keeps the loop that marks its lane on the
// source, and swaps it the moment lane marks are switched. Owned by the component whose source it
// pans; it lets go when destroyed.
class LanePanFollower {
public:
    LanePanFollower() = default;
    LanePanFollower(const LanePanFollower&) : LanePanFollower() {}   // a clone follows nothing yet
    LanePanFollower& operator=(const LanePanFollower&) = delete;
    ~LanePanFollower() { Stop(); }

    void Follow(Preferences& preferences, engine::AudioSource& source, Lane lane, const LaneLoops& loops = {});
    void Stop();

private:
    void KeepLoop(bool marked);

    engine::Weak<Preferences> preferences;   // the start-up object may go first at shutdown
    engine::AudioSource* source = nullptr;
    Lane lane = Lane::Middle;
    LaneLoops loops;
    engine::ListenerHandle listener, marksListener;
};

} // namespace earshot
