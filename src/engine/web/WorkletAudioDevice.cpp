/*
 * Carries a mixer's commands to the page's audio worklet and brings back what the worklet reports.
 * WillPlay sends a clip's samples before its Start is forwarded; Pump then drains the mixer, posts
 * the batch, feeds the streams and applies the reports stored since the last Pump. Clips and
 * headphone sets travel under ids, and a generation for each slot ties a report to the voice it is
 * about. The exported C functions reach the device through current_ and have no effect when none
 * is open.
 */
#include "engine/web/WorkletAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/emscripten.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/Mixer.h"
#include "engine/web/WorkletReport.h"

// The page's side of the worklet (web/worklet-audio.js) defines Module.earshotWorklet.
EM_JS(int, earshot_worklet_wanted, (), { return Module.earshotWorklet && Module.earshotWorklet.wanted() ? 1 : 0; });
EM_JS(int, earshot_worklet_open, (), { return Module.earshotWorklet.open() ? 1 : 0; });
EM_JS(void, earshot_worklet_close, (), { Module.earshotWorklet.close(); });
EM_JS(int, earshot_worklet_failed, (), { return Module.earshotWorklet.failed() ? 1 : 0; });
// The address points into batch_, which Pump clears as soon as this returns, so the page's side
// must take the bytes during the call.
EM_JS(void, earshot_worklet_commands, (const void* data, int bytes), { Module.earshotWorklet.commands(data, bytes); });
// The frame count goes as a double, which holds whole numbers exactly up to 2^53.
EM_JS(void, earshot_worklet_clip, (int id, int channels, double frames, int pcm16, const void* first, const void* second),
      { Module.earshotWorklet.clip(id, channels, frames, pcm16 != 0, first, second); });
EM_JS(void, earshot_worklet_free_clip, (int id), { Module.earshotWorklet.freeClip(id); });
EM_JS(void, earshot_worklet_hrtf, (int id, const float* filters, int filterCount, const int* delays, int delayCount),
      { Module.earshotWorklet.hrtf(id, filters, filterCount, delays, delayCount); });
EM_JS(void, earshot_worklet_stream, (int slot, int generation, const float* frames, int count, int channels),
      { Module.earshotWorklet.stream(slot, generation, frames, count, channels); });
EM_JS(void, earshot_worklet_capture, (int on), { Module.earshotWorklet.capture(on != 0); });

// What the page's side calls with what the worklet reported.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* earshot_worklet_inbox(int bytes) {
    auto* device = engine::WorkletAudioDevice::Current();
    return device ? device->Inbox(bytes) : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE void earshot_worklet_report(int bytes) {
    if (auto* device = engine::WorkletAudioDevice::Current()) device->TakeReport(bytes);
}
extern "C" EMSCRIPTEN_KEEPALIVE void earshot_worklet_block(int frames, double leftMs) {
    if (auto* device = engine::WorkletAudioDevice::Current()) device->TakeBlock(frames, leftMs);
}
extern "C" EMSCRIPTEN_KEEPALIVE void earshot_worklet_capture_block(int frames) {
    if (auto* device = engine::WorkletAudioDevice::Current()) device->TakeCapture(frames);
}

namespace engine {

namespace {
// Every so many frames the clips nothing holds any more are let go of in the worklet too.
constexpr int kForgetEveryPumps = 120;
} // namespace

WorkletAudioDevice* WorkletAudioDevice::current_ = nullptr;

bool WorkletAudioDevice::Wanted() { return earshot_worklet_wanted() != 0; }

MixElsewhereOpener WorkletAudioDevice::Opener() {
    return [](Mixer& mixer, MixElsewhereObserver observer, void* observerUser) -> std::unique_ptr<MixElsewhere> {
        if (!Wanted()) return nullptr;
        Options options;
        options.observer = observer;
        options.observerUser = observerUser;
        return Open(mixer, options);
    };
}

bool WorkletAudioDevice::Failed() const { return earshot_worklet_failed() != 0; }

std::unique_ptr<WorkletAudioDevice> WorkletAudioDevice::Open(Mixer& mixer, const Options& options) {
    if (!earshot_worklet_open()) return nullptr;
    return std::unique_ptr<WorkletAudioDevice>(new WorkletAudioDevice(mixer, options));
}

WorkletAudioDevice::WorkletAudioDevice(Mixer& mixer, const Options& options)
    : mixer_(mixer), options_(options), generations_(kMaxVoices, 0), remote_(kMaxVoices), streams_(kMaxVoices) {
    batch_.reserve(256);
    current_ = this;
}

WorkletAudioDevice::~WorkletAudioDevice() {
    // Cleared before the close, so a page call that comes in during it finds no device. The test
    // leaves current_ alone if another device has taken its place.
    if (current_ == this) current_ = nullptr;
    earshot_worklet_close();
}

void WorkletAudioDevice::WillPlay(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->IsStreamed()) return;
    const bool pcm16 = clip->Format() == AudioClip::SampleFormat::Pcm16;
    // The first channel's address is the key that Forward looks up later, so both must pick it the
    // same way: 16-bit samples where there are some, ChannelData otherwise.
    const void* first = pcm16 ? static_cast<const void*>(clip->Pcm16Data(0)) : clip->ChannelData(0);
    if (!first) return;
    const auto found = clips_.find(first);
    if (found != clips_.end()) {
        // An equal address does not prove an equal clip: once the old clip is gone, lock gives
        // null, which never matches the new one.
        if (found->second.clip.lock() == clip) return;
        // Another clip now lives where a freed one did: the old one's samples go.
        earshot_worklet_free_clip(found->second.id);
        freeClipIds_.push_back(found->second.id);
        clips_.erase(found);
    }
    // Freed ids are used again before new ones are made: after ids 0, 1 and 2, freeing 1 gives the
    // next clip 1 and the one after it 3.
    int32_t id = nextClipId_;
    if (!freeClipIds_.empty()) {
        id = freeClipIds_.back();
        freeClipIds_.pop_back();
    } else {
        ++nextClipId_;
    }
    // For a mono clip last is 0, so both addresses are the same; for stereo it is 1, the second
    // channel.
    const int last = clip->Channels() - 1;
    const void* second = pcm16 ? static_cast<const void*>(clip->Pcm16Data(last)) : clip->ChannelData(last);
    earshot_worklet_clip(id, clip->Channels(), static_cast<double>(clip->Frames()), pcm16 ? 1 : 0, first, second);
    clips_[first] = ClipEntry{clip, id};
}

void WorkletAudioDevice::ForgetClips() {
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        earshot_worklet_free_clip(it->second.id);
        freeClipIds_.push_back(it->second.id);
        it = clips_.erase(it);
    }
}

// The id is the set's index in hrtfs_. Nothing is removed from that list, so an id stays valid for
// the device's life. A new set is sent right here, ahead of the batch whose command names it.
int32_t WorkletAudioDevice::HrtfId(const HrtfSet* set) {
    const auto found = std::find(hrtfs_.begin(), hrtfs_.end(), set);
    if (found != hrtfs_.end()) return static_cast<int32_t>(found - hrtfs_.begin());
    const auto id = static_cast<int32_t>(hrtfs_.size());
    hrtfs_.push_back(set);
    std::vector<float> filters;
    filters.reserve(static_cast<size_t>(HrtfSet::kDirections) * 2 * HrtfSet::kFilterTaps);
    for (int d = 0; d < HrtfSet::kDirections; ++d) {
        // The filter for direction d and an ear starts at (d * 2 + ear) * kFilterTaps: direction
        // 3, ear 1 is the eighth block. The delays below follow the same order, one value for each
        // ear.
        for (int ear = 0; ear < 2; ++ear) filters.insert(filters.end(), set->Filter(d, ear), set->Filter(d, ear) + HrtfSet::kFilterTaps);
    }
    std::vector<int> delays;
    for (int r = 0; r < HrtfSet::kRingDirections; ++r) {
        for (int ear = 0; ear < 2; ++ear) delays.push_back(set->Delay(r, ear));
    }
    earshot_worklet_hrtf(id, filters.data(), static_cast<int>(filters.size()), delays.data(), static_cast<int>(delays.size()));
    return id;
}

void WorkletAudioDevice::Forward(const MixerCommand& c) {
    WorkletCommand w;
    w.command = c;
    const uint32_t slot = c.slot.index;
    if (c.type == MixerCommandType::Start && slot < generations_.size()) {
        // Counted up before use, so a slot's first voice is generation 1 and cannot match the 0 of
        // an entry that was never reported.
        w.generation = ++generations_[slot];
        if (c.stream) {
            w.stream = 1;
            streams_[slot] = StreamFeed{c.stream, w.generation, 0, 0};
            // A slot restarted with a stream may still be listed; a second entry would have it
            // visited twice in each FeedStreams.
            if (std::find(streamSlots_.begin(), streamSlots_.end(), slot) == streamSlots_.end()) streamSlots_.push_back(slot);
        } else {
            const void* first = c.pcm16[0] ? static_cast<const void*>(c.pcm16[0]) : c.data[0];
            const auto found = clips_.find(first);
            // Stays -1 if WillPlay did not register the clip's samples first.
            w.clip = found != clips_.end() ? found->second.id : -1;
        }
    }
    if (c.type == MixerCommandType::SetBinaural) w.hrtf = c.hrtf ? HrtfId(c.hrtf) : -1;
    batch_.push_back(w);
}

void WorkletAudioDevice::FeedStreams() {
    for (size_t i = 0; i < streamSlots_.size();) {
        StreamFeed& feed = streams_[streamSlots_[i]];
        // A cleared feed is dropped by moving the last slot into its place; i stays put so that
        // the moved slot is looked at next.
        if (!feed.stream) {
            streamSlots_[i] = streamSlots_.back();
            streamSlots_.pop_back();
            continue;
        }
        ++i;
        // With 1000 frames sent and 400 consumed, 600 are still waiting in the worklet, so the
        // room is kStreamAheadFrames less 600.
        const int64_t room = kStreamAheadFrames - (feed.sent - feed.consumed);
        if (room <= 0) continue;
        const int channels = feed.stream->Channels();
        streamScratch_.resize(static_cast<size_t>(room) * static_cast<size_t>(channels));
        const size_t got = feed.stream->Read(streamScratch_.data(), static_cast<size_t>(room));
        // Nothing decoded yet, or nothing left: the slot stays listed and is asked again at the
        // next Pump, until its voice is reported ended.
        if (got == 0) continue;
        earshot_worklet_stream(static_cast<int>(streamSlots_[i - 1]), static_cast<int>(feed.generation),
                               streamScratch_.data(), static_cast<int>(got), channels);
        feed.sent += static_cast<int64_t>(got);
    }
}

void WorkletAudioDevice::Pump() {
    MixerCommand c;
    while (mixer_.TakeCommand(c)) Forward(c);
    if (!batch_.empty()) {
        earshot_worklet_commands(batch_.data(), static_cast<int>(batch_.size() * sizeof(WorkletCommand)));
        batch_.clear();
    }
    // Streams are fed after the batch is posted, so a voice's Start goes out ahead of its first
    // frames.
    FeedStreams();
    for (const uint32_t slot : reported_) {
        Remote& r = remote_[slot];
        r.fresh = false;
        // The commands above have already raised the generation of a slot restarted in this Pump.
        // If the report says 4 and the slot is now at 5, its end belongs to the old voice and is
        // ignored.
        if (r.generation != generations_[slot]) continue;   // about a voice since replaced
        mixer_.MirrorVoice(VoiceSlot{slot}, r.position, r.firstFrame, r.ended);
        // Emptying the feed makes the next FeedStreams drop the slot and stops reads from a stream
        // whose voice is over.
        if (r.ended) streams_[slot] = StreamFeed{};
    }
    reported_.clear();
    mixer_.MirrorTotals(rendered_, groupFrames_);
    if (mixer_.Capturing() != capturing_) {
        capturing_ = mixer_.Capturing();
        earshot_worklet_capture(capturing_ ? 1 : 0);
    }
    // Runs after the batch is posted, so a Start already queued goes out before its clip can be
    // freed. At 60 frames a second this is about every 2 seconds.
    if (++pumps_ % kForgetEveryPumps == 0) ForgetClips();
}

// The buffer grows but never shrinks, and growing may move it, so the page must ask for the
// address again before each write. Reports and captured sound share it, so each must be taken
// before the next is written.
uint8_t* WorkletAudioDevice::Inbox(int bytes) {
    if (inbox_.size() < static_cast<size_t>(bytes)) inbox_.resize(static_cast<size_t>(bytes));
    return inbox_.data();
}

void WorkletAudioDevice::TakeReport(int bytes) {
    // A size smaller than the header, or larger than what Inbox set aside, drops the whole report
    // and leaves the earlier totals as they were.
    if (bytes < static_cast<int>(sizeof(WorkletReport)) || inbox_.size() < static_cast<size_t>(bytes)) return;
    const uint8_t* at = inbox_.data();
    const uint8_t* end = at + bytes;
    WorkletReport head;
    std::memcpy(&head, at, sizeof head);
    at += sizeof head;
    rendered_ = head.rendered;
    std::copy(std::begin(head.groupFrames), std::end(head.groupFrames), groupFrames_);
    // Both the count and the bytes left bound the loop, so a report cut short yields just the
    // whole entries that fit. Entries are copied out with memcpy because the buffer is plain
    // bytes.
    for (int i = 0; i < head.voices && at + sizeof(WorkletVoiceReport) <= end; ++i) {
        WorkletVoiceReport v;
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        if (v.slot >= remote_.size()) continue;
        Remote& r = remote_[v.slot];
        // A slot is listed once however many reports arrive between two Pumps; the latest entry
        // replaces the earlier one.
        if (!r.fresh) reported_.push_back(v.slot);
        r = Remote{v.generation, v.position, v.firstFrame, v.ended != 0, true};
    }
    for (int i = 0; i < head.streams && at + sizeof(WorkletStreamReport) <= end; ++i) {
        WorkletStreamReport s;
        std::memcpy(&s, at, sizeof s);
        at += sizeof s;
        // The generation must match here as well, or an old stream's count would distort the room
        // worked out for the new one.
        if (s.slot < streams_.size() && streams_[s.slot].stream && streams_[s.slot].generation == s.generation) {
            streams_[s.slot].consumed = s.consumed;
        }
    }
}

void WorkletAudioDevice::TakeBlock(int frames, double leftMs) {
    // Milliseconds become whole nanoseconds: 2.5 ms is passed on as 2500000.
    if (options_.observer) options_.observer(options_.observerUser, frames, std::llround(leftMs * 1e6));
}

void WorkletAudioDevice::TakeCapture(int frames) {
    // The sign is tested first, since a negative count cast to size_t would turn into a huge one.
    if (frames <= 0 || inbox_.size() < static_cast<size_t>(frames) * kMixChannels * sizeof(float)) return;
    std::vector<float> samples(static_cast<size_t>(frames) * kMixChannels);
    std::memcpy(samples.data(), inbox_.data(), samples.size() * sizeof(float));
    mixer_.MirrorCapture(samples.data(), frames);
}

} // namespace engine
