#pragma once
// A listener on the mix as it leaves the mixer: the very stereo frames the device (or the offline
// renderer) gets, after every group volume, the player's trims, the stereo width and mono. It is
// called on the main thread at frame time, never from the audio callback, so a tap may allocate and
// take its time; with a sound card the frames arrive through the capture ring, a buffer or two late.
#include <cstdint>

namespace engine {

class MixTap {
public:
    virtual ~MixTap() = default;
    // frames interleaved stereo frames at kMixRate, in the order they were played.
    virtual void OnMixedFrames(const float* interleaved, int64_t frames) = 0;
};

} // namespace engine
