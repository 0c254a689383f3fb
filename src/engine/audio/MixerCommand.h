#pragma once
// What the main thread tells the audio thread. Commands are plain values, copied through a
// lock-free queue; the clip data and streams they point to are kept alive by the main thread until
// the voice has ended.
#include <cstdint>

#include "engine/audio/AudioFormat.h"

namespace engine {

class AudioStream;

// A voice's place in the mixer's fixed table.
struct VoiceSlot {
    uint32_t index = 0;
    friend bool operator==(VoiceSlot, VoiceSlot) = default;
};

// SetMono: `loop` carries the switch (both channels get the mix of the two).
enum class MixerCommandType : uint8_t { Start, SetGains, SetLoop, Pause, Resume, Stop, SetGroup, SetMono };

struct MixerCommand {
    MixerCommandType type = MixerCommandType::Stop;
    VoiceSlot slot;
    MixerGroup group = MixerGroup::Master;
    bool loop = false;
    int channels = 1;
    // Start, SetGains: the gain of each output channel (volume, pan and distance together).
    float gainLeft = 0, gainRight = 0;
    // Start: decoded planar data (or a stream) and its length in frames.
    const float* data[2] = {nullptr, nullptr};
    int64_t frames = 0;
    AudioStream* stream = nullptr;
    // SetGroup: linear gain and low-pass cutoff in Hz (at or above kOpenCutoffHz: no filtering).
    float groupGain = 1;
    float cutoffHz = 22000;
};

inline constexpr float kOpenCutoffHz = 20000.0f;

} // namespace engine
