#pragma once
// The page's mixer as it runs inside the audio worklet: the engine's own Mixer, with the clips,
// streams and headphone sets the main thread sent it kept under their ids, the main thread's
// commands turned into the mixer's (their ids into this memory's pointers), and a report of what
// it played built after each few blocks. Everything here runs on the audio thread, between and in
// the worklet's render calls; only the arrival of a new clip or set allocates.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/Mixer.h"
#include "engine/web/WorkletCommand.h"
#include "engine/web/WorkletReport.h"

namespace engine {

class WorkletMixer {
public:
    WorkletMixer();

    // A clip's place, planar (channel 1 follows channel 0), for the caller to fill; 16-bit or
    // float samples. A clip sent again under the same id replaces the old one.
    void* AddClip(int32_t id, int channels, int64_t frames, bool pcm16);
    void FreeClip(int32_t id);
    // A headphone set's place: every filter, then every delay (HrtfSet::FromParts); then UseHrtf.
    void* HrtfSpace();
    void AddHrtf(int32_t id);

    // Room for that many bytes of WorkletCommands, then Apply of the bytes written there.
    void* CommandSpace(int bytes);
    void Apply(int bytes);
    // Room for a stream's frames, then FeedStream of the frames written there.
    float* StreamSpace(int samples);
    void FeedStream(uint32_t slot, uint32_t generation, int frames);

    // Mixes frames (at most kMaxBlockFrames) interleaved stereo frames; returns them.
    const float* Render(int frames);
    // The report of what was played since the last one (WorkletReport.h); its size in bytes.
    const uint8_t* Report(int& bytes);

private:
    struct Clip {
        int channels = 1;
        int64_t frames = 0;
        std::vector<int16_t> pcm16;
        std::vector<float> samples;
    };
    struct Slot {
        uint32_t generation = 0;
        bool live = false;               // started and not yet reported ended
        std::unique_ptr<AudioStream> stream;
        int64_t streamReceived = 0;
    };
    MixerCommand Translate(const WorkletCommand& w);

    Mixer mixer_;
    std::vector<std::unique_ptr<Clip>> clips_;
    std::vector<std::shared_ptr<const HrtfSet>> hrtfs_;
    std::shared_ptr<const AudioClip> streamShape_[2];   // what a mono and a stereo stream play
    std::vector<Slot> slots_;
    std::vector<uint32_t> live_;
    std::vector<uint8_t> commands_;
    std::vector<float> streamFrames_;
    std::vector<float> hrtfParts_;
    std::vector<uint8_t> report_;
    float out_[kMaxBlockFrames * kMixChannels] = {};
};

} // namespace engine
