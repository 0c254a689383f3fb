/*
 * Keeps what the main thread sends and drives the mixer with it. Data arrives in two steps: a
 * method hands out a buffer, the caller fills it, and a second call consumes it. Apply turns each
 * command's ids into pointers through Translate, which also sets up the slot's generation and
 * stream, then sends it to the mixer. live_ lists the started slots, and Report walks it, dropping
 * voices that have ended.
 */
#include "web/worklet/WorkletMixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kHrtfFilterFloats = static_cast<size_t>(HrtfSet::kDirections) * 2 * HrtfSet::kFilterTaps;
constexpr size_t kHrtfDelays = static_cast<size_t>(HrtfSet::kRingDirections) * 2;
} // namespace

WorkletMixer::WorkletMixer() : slots_(kMaxVoices) {
    // One silent frame for mono and one for stereo; Translate picks between them when it creates a
    // stream.
    const float silence[2] = {0, 0};
    streamShape_[0] = AudioClip::FromSamples("stream", std::span<const float>(silence, 1), 1, kMixRate);
    streamShape_[1] = AudioClip::FromSamples("stream", std::span<const float>(silence, 2), 2, kMixRate);
    live_.reserve(kMaxVoices);
    // Sized for the worst case, every voice live and every one streaming, so Report never has to
    // grow it. This relies on live_ holding a slot at most once.
    report_.resize(sizeof(WorkletReport) + kMaxVoices * (sizeof(WorkletVoiceReport) + sizeof(WorkletStreamReport)));
    hrtfParts_.resize(kHrtfFilterFloats + kHrtfDelays);
}

void* WorkletMixer::AddClip(int32_t id, int channels, int64_t frames, bool pcm16) {
    if (id < 0) return nullptr;
    if (static_cast<size_t>(id) >= clips_.size()) clips_.resize(static_cast<size_t>(id) + 1);
    auto clip = std::make_unique<Clip>();
    clip->channels = std::clamp(channels, 1, 2);
    clip->frames = frames;
    const auto samples = static_cast<size_t>(frames) * static_cast<size_t>(clip->channels);
    void* place = nullptr;
    if (pcm16) {
        clip->pcm16.resize(samples);
        place = clip->pcm16.data();
    } else {
        clip->samples.resize(samples);
        place = clip->samples.data();
    }
    // The clip owns its samples, and commands carry only raw pointers into them. Storing it under
    // a used id destroys the old clip.
    clips_[static_cast<size_t>(id)] = std::move(clip);
    return place;
}

void WorkletMixer::FreeClip(int32_t id) {
    // Empties the entry without shifting the others, since ids are indexes. A later Start naming
    // it gets zero frames.
    if (id >= 0 && static_cast<size_t>(id) < clips_.size()) clips_[static_cast<size_t>(id)].reset();
}

void* WorkletMixer::HrtfSpace() { return hrtfParts_.data(); }

void WorkletMixer::AddHrtf(int32_t id) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= hrtfs_.size()) hrtfs_.resize(static_cast<size_t>(id) + 1);
    // The delays follow the filters as ints in the same buffer.
    int delays[kHrtfDelays];
    // Copies the raw bytes, because this part of the float buffer holds integers; converting the
    // values as floats would garble them.
    std::memcpy(delays, hrtfParts_.data() + kHrtfFilterFloats, sizeof delays);
    hrtfs_[static_cast<size_t>(id)] = HrtfSet::FromParts(hrtfParts_.data(), delays);
}

void* WorkletMixer::CommandSpace(int bytes) {
    // Grows but never shrinks. Growth can move the storage, so the caller should use the address
    // from its latest call.
    if (commands_.size() < static_cast<size_t>(bytes)) commands_.resize(static_cast<size_t>(bytes));
    return commands_.data();
}

MixerCommand WorkletMixer::Translate(const WorkletCommand& w) {
    MixerCommand c = w.command;
    // Pointers in a command from the main thread mean nothing in this memory, so all are cleared
    // before any is filled in.
    c.data[0] = c.data[1] = nullptr;
    c.pcm16[0] = c.pcm16[1] = nullptr;
    c.stream = nullptr;
    c.hrtf = nullptr;
    if (c.type == MixerCommandType::SetBinaural && w.hrtf >= 0 && static_cast<size_t>(w.hrtf) < hrtfs_.size()) {
        c.hrtf = hrtfs_[static_cast<size_t>(w.hrtf)].get();
    }
    // Only a Start resets the slot; other commands leave its generation and stream alone.
    if (c.type != MixerCommandType::Start) return c;
    Slot& slot = slots_[c.slot.index];
    slot.generation = w.generation;
    slot.stream.reset();
    slot.streamReceived = 0;
    if (w.stream) {
        slot.stream = std::make_unique<AudioStream>(streamShape_[c.channels == 2 ? 1 : 0], c.loop);
        c.stream = slot.stream.get();
    } else if (w.clip >= 0 && static_cast<size_t>(w.clip) < clips_.size() && clips_[static_cast<size_t>(w.clip)]) {
        const Clip& clip = *clips_[static_cast<size_t>(w.clip)];
        // Where the second channel begins in the planar data. A stereo clip of 1000 frames gives
        // 1000; a mono one gives 0, so both pointers name the same channel.
        const auto second = static_cast<size_t>(clip.frames) * static_cast<size_t>(clip.channels - 1);
        if (!clip.pcm16.empty()) {
            c.pcm16[0] = clip.pcm16.data();
            c.pcm16[1] = clip.pcm16.data() + second;
        } else {
            c.data[0] = clip.samples.data();
            c.data[1] = clip.samples.data() + second;
        }
        // Bounds the command by the stored clip, so it cannot ask for frames beyond the samples
        // held.
        c.frames = std::min(c.frames, clip.frames);
        c.channels = clip.channels;
    } else {
        c.frames = 0;   // a clip that never came: the voice ends at once
    }
    return c;
}

void WorkletMixer::Apply(int bytes) {
    // Limited to the buffer, and the division drops an incomplete command at the end.
    const size_t count = std::min(commands_.size(), static_cast<size_t>(bytes)) / sizeof(WorkletCommand);
    for (size_t i = 0; i < count; ++i) {
        WorkletCommand w;
        std::memcpy(&w, commands_.data() + i * sizeof(WorkletCommand), sizeof w);
        // Must precede Translate, which indexes slots_ with this value unchecked.
        if (w.command.slot.index >= static_cast<uint32_t>(kMaxVoices)) continue;
        const MixerCommand c = Translate(w);
        if (c.type == MixerCommandType::Start) {
            Slot& slot = slots_[c.slot.index];
            mixer_.Claim(c.slot);
            // A slot started again before Report saw its old voice end is already listed; adding
            // it twice would break the report's size bound.
            if (!slot.live) live_.push_back(c.slot.index);
            slot.live = true;
        }
        mixer_.Send(c);
    }
}

float* WorkletMixer::StreamSpace(int samples) {
    if (streamFrames_.size() < static_cast<size_t>(samples)) streamFrames_.resize(static_cast<size_t>(samples));
    return streamFrames_.data();
}

void WorkletMixer::FeedStream(uint32_t slot, uint32_t generation, int frames) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    if (!s.stream || s.generation != generation) return;   // a stream already gone
    // Converts the buffer's floats to frames: 2048 floats hold 1024 stereo frames, and no more
    // than that is fed.
    const auto wanted = std::min(static_cast<size_t>(frames), streamFrames_.size() / static_cast<size_t>(s.stream->Channels()));
    s.stream->Feed(streamFrames_.data(), wanted);
    // Frames that found no room count as played, so the main thread's count stays in step.
    s.streamReceived += frames;
}

const float* WorkletMixer::Render(int frames) {
    // The upper limit is the capacity of out_, which the next call overwrites.
    mixer_.Render(out_, std::clamp(frames, 0, kMaxBlockFrames));
    return out_;
}

const uint8_t* WorkletMixer::Report(int& bytes) {
    WorkletReport head;
    head.rendered = mixer_.FramesRendered();
    for (int g = 0; g < kMixerGroupCount; ++g) head.groupFrames[g] = mixer_.FramesMixedIn(static_cast<MixerGroup>(g));
    // The header's space is skipped now and filled last, once the voice and stream counts are
    // known.
    uint8_t* at = report_.data() + sizeof(WorkletReport);
    for (size_t i = 0; i < live_.size();) {
        const uint32_t index = live_[i];
        Slot& slot = slots_[index];
        const Mixer::VoiceStatus& status = mixer_.Status(VoiceSlot{index});
        WorkletVoiceReport v;
        v.slot = index;
        v.generation = slot.generation;
        v.position = status.position.load(std::memory_order_relaxed);
        v.firstFrame = status.firstFrame.load(std::memory_order_relaxed);
        v.ended = status.ended.load(std::memory_order_acquire) ? 1 : 0;
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
        ++head.voices;
        if (v.ended) {
            slot.live = false;
            slot.stream.reset();
            // Fills the gap with the last entry; i stays put so that the moved entry is visited
            // too.
            live_[i] = live_.back();
            live_.pop_back();
        } else {
            ++i;
        }
    }
    // A second pass, so that all voice records come before the stream records. Voices that just
    // ended have left live_ and get no stream record.
    for (const uint32_t index : live_) {
        const Slot& slot = slots_[index];
        if (!slot.stream) continue;
        WorkletStreamReport s;
        s.slot = index;
        s.generation = slot.generation;
        // What has left the buffer: 4800 frames received with 1200 still buffered makes 3600
        // consumed.
        s.consumed = slot.streamReceived - static_cast<int64_t>(slot.stream->Buffered());
        std::memcpy(at, &s, sizeof s);
        at += sizeof s;
        ++head.streams;
    }
    std::memcpy(report_.data(), &head, sizeof head);
    bytes = static_cast<int>(at - report_.data());
    return report_.data();
}

} // namespace engine
