#pragma once
// What the main thread tells the audio thread. Commands are plain values, copied through a
// lock-free queue; the clip data and streams they point to are kept alive by the main thread until
// the voice has ended.
#include <cstdint>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/DuckSettings.h"
#include "engine/audio/LimiterSettings.h"

namespace engine {

class AudioStream;
class HrtfSet;

// A voice's place in the mixer's fixed table.
struct VoiceSlot {
    uint32_t index = 0;
    friend bool operator==(VoiceSlot, VoiceSlot) = default;
};

// SetMono: `loop` carries the switch (both channels get the mix of the two).
// SetDucking: `duck` steps groups down while the key is on; SetDuckKey: `loop` carries the key.
// SetLimiter: `limiter` holds the master output under its ceiling.
// SetBinaural: `hrtf` renders positional voices for headphones (null: back to stereo panning), with
// `cutoffHz` as the far field's low-pass.
enum class MixerCommandType : uint8_t { Start, SetGains, SetLoop, Pause, Resume, Stop, SetGroup, SetMono, SetBinaural,
                                       SetLimiter, SetDucking, SetDuckKey };

struct MixerCommand {
    MixerCommandType type = MixerCommandType::Stop;
    VoiceSlot slot;
    MixerGroup group = MixerGroup::Master;
    bool loop = false;
    int channels = 1;
    // Start, SetGains: the gain of each output channel (volume, pan and distance together).
    float gainLeft = 0, gainRight = 0;
    // Start, SetGains, for a positional voice: what the headphone renderer uses instead of the two
    // gains, the voice's gain without pan, its direction (radians, positive to the left) and how
    // far it is (0 near to 1 far: how much distance darkens it).
    bool positional = false;
    float gain = 0, azimuth = 0, far = 0;
    // Start: decoded planar data, as floats or as 16-bit samples (s standing for s / 32768), or a
    // stream; and its length in frames.
    const float* data[2] = {nullptr, nullptr};
    const int16_t* pcm16[2] = {nullptr, nullptr};
    int64_t frames = 0;
    AudioStream* stream = nullptr;
    // SetGroup: linear gain and low-pass cutoff in Hz (at or above kOpenCutoffHz: no filtering).
    float groupGain = 1;
    float cutoffHz = 22000;
    // SetBinaural: kept alive by the main thread for as long as the mixer lives.
    const HrtfSet* hrtf = nullptr;
    LimiterSettings limiter;
    DuckSettings duck;
};

inline constexpr float kOpenCutoffHz = 20000.0f;

} // namespace engine
