#include "player/LanePanFollower.h"

#include "content/Preferences.h"
#include "core/LanePan.h"
#include "engine/audio/AudioSource.h"

namespace earshot {

void LanePanFollower::Follow(Preferences& prefs, engine::AudioSource& s, Lane l, const LaneLoops& lanesLoops) {
    if (preferences.Get() != &prefs) {
        Stop();
        preferences = &prefs;
        listener = prefs.OnStereoPanChanged().Add([this](float width) {
            if (source) source->SetPan(LanePan(lane, width));
        });
        marksListener = prefs.OnLaneMarksChanged().Add([this](bool marked) { KeepLoop(marked); });
    }
    source = &s;
    lane = l;
    if (lanesLoops.plain) loops = lanesLoops;
    source->SetPan(LanePan(lane, prefs.GetStereoPanValue()));
    KeepLoop(prefs.LaneMarks());
}

void LanePanFollower::KeepLoop(bool marked) {
    // Only the sound's own loop is swapped: a source whose loop has stopped (a dying enemy) or that
    // plays something else stays as it is.
    if (!source || !loops.Holds(source->Clip())) return;
    const auto& wanted = loops.For(lane, marked);
    if (wanted == source->Clip()) return;
    const bool playing = source->IsPlaying();
    source->SetClip(wanted);
    if (playing) source->Play();
}

void LanePanFollower::Stop() {
    if (auto* p = preferences.Get()) {
        p->OnStereoPanChanged().Remove(listener);
        p->OnLaneMarksChanged().Remove(marksListener);
    }
    preferences = nullptr;
    source = nullptr;
}

} // namespace earshot
