#pragma once
// When each buffer of the mix left the mixer for the sound card, on the steady clock, so that the
// way from a key press to its sound can be measured on the real device (the latency benchmark).
//
// The device's callback notes each buffer through Observe (an SdlAudioDevice observer): one clock
// read and one push into a lock-free ring, so the audio thread never allocates, locks or waits.
// The main thread drains the ring and asks when a given output frame left. It keeps the last few
// seconds; older frames, and buffers the ring had no room for, are unknown.
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/audio/SpscRing.h"

namespace engine {

class OutputClock {
public:
    OutputClock();
    OutputClock(const OutputClock&) = delete;
    OutputClock& operator=(const OutputClock&) = delete;

    // ---- audio thread: pass as the device's observer, with this clock as its user. It must see
    // every buffer from the device's first, since it counts the frames itself.
    static void Observe(void* clock, const float* interleaved, int frames);
    // The same for a device that says when each buffer left itself (the page's audio worklet,
    // whose report reaches the main thread later), steady-clock nanoseconds.
    static void ObserveAt(void* clock, int frames, int64_t leftNs);

    // ---- main thread
    // Steady-clock nanoseconds at which the buffer holding the frame was handed to the device.
    std::optional<int64_t> LeftAt(int64_t frame);

private:
    struct Buffer {
        int64_t firstFrame = 0;
        int64_t frames = 0;
        int64_t leftNs = 0;
    };
    void Drain();

    SpscRing<Buffer> ring_;
    int64_t framesSeen_ = 0;   // audio thread only
    std::deque<Buffer> recent_;   // main thread only
};

} // namespace engine
