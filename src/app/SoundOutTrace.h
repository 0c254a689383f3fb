#pragma once
// The trace's "sound_out" lines, in windowed runs with a sound card: for every sound started, when
// it was started and when the buffer holding its first sample left the mixer for the device, both
// on the steady clock in nanoseconds. Tools measure the way from an input to what is heard with
// them (the input-to-sound benchmark injects key presses and reads these lines).
//
// Nothing of this runs on the audio thread but the output clock's note of each buffer; the lines
// are written on the main thread a frame or two after the sound starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/VoiceId.h"
#include "engine/events/Event.h"
#include "engine/scene/System.h"

namespace engine {
class AudioSystem;
class OutputClock;
class World;
} // namespace engine

namespace earshot::app {

class SoundOutTrace : public engine::System {
public:
    // The clock must be the audio device's observer; both must outlive this.
    SoundOutTrace(engine::World& world, engine::AudioSystem& audio, engine::OutputClock& clock);
    ~SoundOutTrace() override;
    SoundOutTrace(const SoundOutTrace&) = delete;
    SoundOutTrace& operator=(const SoundOutTrace&) = delete;

    void AfterUpdate(engine::World& world) override;

private:
    struct Pending {
        engine::VoiceId voice;
        std::string name;
        int64_t playedNs = 0;
        long long frame = 0;   // the game frame it was started in
    };

    engine::World& world;
    engine::AudioSystem& audio;
    engine::OutputClock& clock;
    engine::ListenerHandle played;
    std::vector<Pending> pending;
};

} // namespace earshot::app
