#pragma once
// What the mixer in the page's audio worklet tells the main thread after every few blocks: its
// totals, then one entry for each voice that is playing or ended since the last report, then one
// for each stream voice (how many of the frames it was sent it has played). Laid out as
// WorkletReport, `voices` WorkletVoiceReports, `streams` WorkletStreamReports, in one buffer.
#include <cstdint>

#include "engine/audio/AudioFormat.h"

namespace engine {

struct WorkletReport {
    int64_t rendered = 0;
    int64_t groupFrames[kMixerGroupCount] = {};
    int32_t voices = 0;
    int32_t streams = 0;
};

struct WorkletVoiceReport {
    uint32_t slot = 0;
    uint32_t generation = 0;   // which of the slot's voices this is (WorkletCommand::generation)
    int64_t position = 0;
    int64_t firstFrame = -1;
    int32_t ended = 0;
    int32_t unused = 0;
};

struct WorkletStreamReport {
    uint32_t slot = 0;
    uint32_t generation = 0;
    int64_t consumed = 0;   // frames of the stream played (or dropped) so far
};

} // namespace engine
