/*
 * Pans one source for its lane and holds one listener on the preferences, so following again with
 * the same preferences only swaps source and lane.
 */
#include "player/LanePanFollower.h"

#include "content/Preferences.h"
#include "core/LanePan.h"
#include "engine/audio/AudioSource.h"

namespace earshot {

void LanePanFollower::Follow(Preferences& prefs, engine::AudioSource& s, Lane l) {
    if (preferences.Get() != &prefs) {
        // Stop also clears source, so it must run before source is set below.
        Stop();
        preferences = &prefs;
        listener = prefs.OnStereoPanChanged().Add([this](float width) {
            if (source) source->SetPan(LanePan(lane, width));
        });
    }
    source = &s;
    lane = l;
    source->SetPan(LanePan(lane, prefs.GetStereoPanValue()));
}

void LanePanFollower::Stop() {
    if (auto* p = preferences.Get()) p->OnStereoPanChanged().Remove(listener);
    preferences = nullptr;
    source = nullptr;
}

} // namespace earshot
