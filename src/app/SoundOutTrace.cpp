/*
 * Pairs the start of each sound with the moment its first sample left for the device. The play
 * listener queues an entry, and after each update the queue is checked: the audio system gives the
 * voice's first output frame, and the output clock says when that frame left. Either answer may
 * come later than the start, so an entry waits in the queue until both are there or it has grown
 * too old.
 */
#include "app/SoundOutTrace.h"

#include <chrono>

#include "engine/app/Trace.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OutputClock.h"
#include "engine/scene/World.h"

namespace earshot::app {

namespace {
// A sound not heard within this long is given up on (it was stopped before it was mixed, or the
// device stalled past what the output clock keeps).
constexpr int64_t kGiveUpNs = 2'000'000'000;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SoundOutTrace::SoundOutTrace(engine::World& world, engine::AudioSystem& audio, engine::OutputClock& clock)
    : world(world), audio(audio), clock(clock) {
    played = audio.OnPlay.Add([this](const engine::AudioPlayEvent& e) {
        pending.push_back({e.voice, e.clip.Name(), NowNs(), this->world.Time().FrameCount()});
    });
    world.AddSystem(*this);
}

SoundOutTrace::~SoundOutTrace() {
    world.RemoveSystem(*this);
    audio.OnPlay.Remove(played);
}

void SoundOutTrace::AfterUpdate(engine::World&) {
    const int64_t now = NowNs();
    std::erase_if(pending, [&](const Pending& p) {
        const int64_t first = audio.VoiceFirstFrame(p.voice);
        // A negative frame means the voice has no first frame yet, so the entry stays for a later
        // update.
        if (first >= 0) {
            if (const auto left = clock.LeftAt(first)) {
                engine::Trace::Event("sound_out")
                    .Str("name", p.name)
                    .Int("play_frame", p.frame)
                    .Int("played_ns", p.playedNs)
                    .Int("left_ns", *left)
                    .Int("output_frame", first)
                    .Write();
                return true;
            }
        }
        // Drops an entry without a line once it is too old, so the queue can't fill with sounds
        // that never play: one started at 5.0 s goes at the first update after 7.0 s.
        return now - p.playedNs > kGiveUpNs;
    });
}

} // namespace earshot::app
