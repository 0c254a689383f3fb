/*
 * Plays one gallery entry at a time through a single audio source, then has the screen reader say
 * its text. Play starts the sound and leaves the rest to the SayAfter routine, whose handle is
 * kept in `saying` so that a new Play or a closing page can cancel it.
 */
#include "ui/menus/SoundGallery.h"

#include <algorithm>

#include "content/Preferences.h"
#include "core/LanePan.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace earshot {

namespace {
const char* LaneName(Lane lane) {
    switch (lane) {
    case Lane::Left: return "Left";
    case Lane::Middle: return "Middle";
    case Lane::Right: return "Right";
    }
    return "";
}
} // namespace

SoundGallery::SoundGallery(engine::AudioSource& s, const Preferences& p, std::vector<Entry> e)
    : source(s), preferences(p), entries(std::move(e)) {}

void SoundGallery::Play(size_t index) {
    if (index >= entries.size()) return;
    Entry& entry = entries[index];
    // Without cancelling the routine too, the previous entry's SayAfter would stop the new sound
    // and say the old text.
    source.Stop();
    StopRoutine(saying);
    // Nothing is scheduled while the clips are still coming, so the entry has to be played again.
    if (!entry.clip && fetch && fetch(entry)) {
        if (auto* reader = engine::ScreenReader::Current()) reader->Speak(loading);
        return;
    }
    const float pan = LanePan(entry.lane, preferences.GetStereoPanValue());
    // Heard as in play: a side lane's sound with its lane's mark while the marks are on.
    const auto& clip = entry.marked.plain ? entry.marked.For(entry.lane, preferences.LaneMarks()) : entry.clip;
    engine::Trace::Event("gallery_sound").Str("name", entry.label).Str("sound", entry.sound).Str("lane", LaneName(entry.lane))
        .Str("clip", clip ? clip->Name() : std::string()).Num("pan", pan).Num("volume", entry.volume).Write();
    // Stays 0 without a clip, so the text follows with no wait. A 1.2 second clip gives 1.2, a 10
    // second one 2.5.
    double length = 0;
    if (clip) {
        source.SetClip(clip);
        source.SetLoop(false);
        source.SetPan(pan);
        source.SetVolume(entry.volume);
        source.Play();
        length = std::min(clip->Length(), LONGEST_SECONDS);
    } else {
        engine::Log::Once(engine::LogLevel::Warning, "Sound gallery: no sound named '" + entry.sound + "' for '" + entry.label +
                                                         "'; its text is said alone.");
    }
    saying = StartRoutine(SayAfter(length, entry.text));
}

// The text is taken by value, so the routine holds its own copy across the wait.
engine::Routine SoundGallery::SayAfter(double seconds, std::string text) {
    co_await engine::WaitRealSeconds(seconds);
    source.Stop();
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(text);
}

void SoundGallery::OnDisable() {
    source.Stop();
    StopRoutine(saying);
}

} // namespace earshot
