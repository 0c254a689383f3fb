#pragma once
// An output that renders the mix outside this process's audio callback (the page's audio worklet):
// the audio system keeps sending its commands to its Mixer, and the output takes them from there.
// The audio layer only knows this interface; whoever builds the audio system (the start-up code,
// which knows the platform) hands in how to open one.
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AudioClip;
class Mixer;

class MixElsewhere {
public:
    virtual ~MixElsewhere() = default;

    // The frames the output renders at a time.
    virtual int BufferFrames() const = 0;
    // Before a Start of this clip is sent: the output gets its samples if it lacks them.
    virtual void WillPlay(const std::shared_ptr<const AudioClip>& clip) = 0;
    // Once a frame, after the audio system's commands: forwards them, applies what came back.
    virtual void Pump() = 0;
    // The output could not start after all: the audio system goes back to its own device.
    virtual bool Failed() const = 0;
};

// Called on the main thread with the number of frames of each buffer the output reported and the
// steady-clock time it left the output's mixer.
using MixElsewhereObserver = void (*)(void* user, int frames, int64_t leftNs);

// Opens an output for this mixer, or gives null when the platform has none or cannot start it.
using MixElsewhereOpener =
    std::function<std::unique_ptr<MixElsewhere>(Mixer& mixer, MixElsewhereObserver observer, void* observerUser)>;

} // namespace engine
