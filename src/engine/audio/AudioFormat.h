#pragma once
// The one format the mixer works in. Every clip is converted to it once, when it is loaded, so the
// audio thread never converts anything; SDL converts to the hardware's own format if that differs.
#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr int kMixRate = 48000;        // frames per second
inline constexpr int kMixChannels = 2;        // interleaved left, right at the device
inline constexpr int kMaxBlockFrames = 256;   // the mixer works in blocks of at most this many frames
inline constexpr int kMaxVoices = 512;        // voices playing at once, one-shots included

// Where a source's sound goes in the mixer. Every group feeds Master.
enum class MixerGroup { Master, Music, Ambience, Effects, Voice, World };
inline constexpr int kMixerGroupCount = 6;

inline constexpr size_t GroupIndex(MixerGroup g) { return static_cast<size_t>(g); }
const char* MixerGroupName(MixerGroup g);

} // namespace engine
