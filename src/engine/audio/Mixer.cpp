#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioStream.h"
#include "engine/audio/MixKernels.h"

namespace engine {

namespace {
constexpr size_t kCommandQueue = 8192;
constexpr size_t kCaptureFrames = 4 * kMixRate;   // the recorder may fall 4 s behind
constexpr float kDenormal = 1e-20f;

// Whether a clip's first frame is not silent: a start there would jump from nothing to it.
bool StartsAboveSilence(const MixerCommand& c) {
    if (c.stream) return false;   // not known before it is decoded; the tunes start on silence
    if (c.frames <= 0) return false;
    for (int ch = 0; ch < c.channels && ch < 2; ++ch) {
        if (c.pcm16[ch] && c.pcm16[ch][0] != 0) return true;
        if (!c.pcm16[ch] && c.data[ch] && c.data[ch][0] != 0.0f) return true;
    }
    return false;
}

float OnePoleCoefficient(float cutoffHz) {
    if (cutoffHz >= kOpenCutoffHz) return 1.0f;
    const float c = std::max(cutoffHz, 10.0f);
    return 1.0f - std::exp(-2.0f * 3.14159265f * c / static_cast<float>(kMixRate));
}
} // namespace

Mixer::Mixer() : Mixer(mixkernels::Widest()) {}

Mixer::Mixer(KernelWidth width)
    : commands_(kCommandQueue),
      width_(width),
      widened_(new float[static_cast<size_t>(kMaxVoices) * kMaxBlockFrames]),
      captureRing_(kCaptureFrames * kMixChannels) {
    std::memset(scratch_, 0, sizeof scratch_);
}

void Mixer::Claim(VoiceSlot slot) {
    status_[slot.index].position.store(0, std::memory_order_relaxed);
    status_[slot.index].firstFrame.store(-1, std::memory_order_relaxed);
    status_[slot.index].ended.store(false, std::memory_order_release);
}

void Mixer::Release(VoiceSlot slot) { status_[slot.index].ended.store(true, std::memory_order_release); }

void Mixer::MirrorVoice(VoiceSlot slot, int64_t position, int64_t firstFrame, bool ended) {
    VoiceStatus& s = status_[slot.index];
    s.position.store(position, std::memory_order_relaxed);
    s.firstFrame.store(firstFrame, std::memory_order_relaxed);
    s.ended.store(ended, std::memory_order_release);
}

void Mixer::MirrorTotals(int64_t rendered, const int64_t* groupFrames) {
    rendered_.store(rendered, std::memory_order_relaxed);
    for (int g = 0; g < kMixerGroupCount; ++g) groupFrames_[g].store(groupFrames[g], std::memory_order_relaxed);
}

void Mixer::MirrorCapture(const float* interleaved, int frames) {
    const size_t want = static_cast<size_t>(frames) * kMixChannels;
    const size_t pushed = captureRing_.PushMany(interleaved, want);
    if (pushed < want) captureDropped_.fetch_add(static_cast<int64_t>((want - pushed) / kMixChannels), std::memory_order_relaxed);
}

void Mixer::Apply(const MixerCommand& c) {
    Voice& v = voices_[c.slot.index];
    switch (c.type) {
    case MixerCommandType::Start:
        if (!v.active) active_[activeCount_++] = c.slot.index;
        v = Voice{};
        v.data[0] = c.data[0];
        v.data[1] = c.data[1];
        v.pcm16[0] = c.pcm16[0];
        v.pcm16[1] = c.pcm16[1];
        v.stream = c.stream;
        v.frames = c.frames;
        v.channels = c.channels;
        v.group = c.group;
        v.loop = c.loop;
        v.curLeft = v.wantLeft = c.gainLeft;
        v.curRight = v.wantRight = c.gainRight;
        v.positional = c.positional;
        v.wantGain = c.gain;
        v.azimuth = c.azimuth;
        v.far = c.far;
        v.binaural = BinauralVoice{c.gain, c.azimuth, c.far};
        if (StartsAboveSilence(c)) {
            // The first frame comes in at one step of the fade, the rest glide up from there.
            constexpr float first = 1.0f / kEdgeFadeFrames;
            v.curLeft *= first;
            v.curRight *= first;
            v.binaural.gain *= first;
            v.fadeInLeft = kEdgeFadeFrames - 1;
        }
        v.active = true;
        // Commands are applied before the first block of a Render call, so the voice is mixed from
        // that call's first frame on. A stream's sound begins where its first frame comes in.
        if (!v.stream) {
            status_[c.slot.index].firstFrame.store(rendered_.load(std::memory_order_relaxed) + limiter_.Latency(),
                                                   std::memory_order_release);
        }
        break;
    case MixerCommandType::SetGains:
        v.wantLeft = c.gainLeft;
        v.wantRight = c.gainRight;
        v.wantGain = c.gain;
        v.azimuth = c.azimuth;
        v.far = c.far;
        break;
    case MixerCommandType::SetLoop: v.loop = c.loop; break;
    case MixerCommandType::Pause:
        if (v.phase == Phase::Playing) {
            v.phase = Phase::Pausing;
            v.fadeOutLeft = kEdgeFadeFrames;
        }
        break;
    case MixerCommandType::Resume:
        if (v.phase == Phase::Paused) {
            v.curLeft = v.curRight = 0;   // fade back in
            v.binaural.gain = 0;
            v.fadeInLeft = kEdgeFadeFrames;
            v.phase = Phase::Playing;
        } else if (v.phase == Phase::Pausing) {
            v.phase = Phase::Playing;
        }
        break;
    case MixerCommandType::Stop:
        // A sounding voice fades out over the next block; a paused one is silent already and ends
        // in that block too.
        if (v.active && v.phase != Phase::Stopping) {
            v.fadeOutLeft = v.phase == Phase::Paused ? 0 : kEdgeFadeFrames;
            v.phase = Phase::Stopping;
        }
        break;
    case MixerCommandType::SetMono: mono_ = c.loop; break;
    case MixerCommandType::SetBinaural:
        if (modeFade_ == ModeFade::None && c.hrtf && !binaural_.On()) {
            modeFade_ = ModeFade::ToHeadphones;
            modeFadeElapsed_ = 0;
            binaural_.SetFilters(c.hrtf);
        } else if (modeFade_ == ModeFade::None && !c.hrtf && binaural_.On()) {
            modeFade_ = ModeFade::ToStereo;   // the filters go once the fade is over
            modeFadeElapsed_ = 0;
        } else if (modeFade_ == ModeFade::None && c.hrtf && binaural_.On()) {
            binaural_.ChangeFilters(c.hrtf);   // another set: the renderer fades from one to the other
        } else {
            // A second switch before the first is over: at once.
            modeFade_ = ModeFade::None;
            binaural_.SetFilters(c.hrtf);
        }
        binaural_.SetFarCutoff(c.cutoffHz);
        break;
    case MixerCommandType::SetLimiter: limiter_.Configure(c.limiter); break;
    case MixerCommandType::SetDucking: ducker_.Configure(c.duck); break;
    case MixerCommandType::SetDuckKey: ducker_.SetKey(c.loop); break;
    case MixerCommandType::SetGroup: {
        Bus& b = buses_[GroupIndex(c.group)];
        b.gainTarget = c.groupGain;
        b.coeff = OnePoleCoefficient(c.cutoffHz);
        break;
    }
    }
}

void Mixer::Render(float* interleaved, int frames) {
    MixerCommand c;
    while (commands_.Pop(c)) Apply(c);
    int done = 0;
    while (done < frames) {
        const int n = std::min(frames - done, kMaxBlockFrames);
        blockStart_ = rendered_.load(std::memory_order_relaxed) + done;
        RenderBlock(interleaved + static_cast<ptrdiff_t>(done) * kMixChannels, n);
        done += n;
    }
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

float Mixer::HeadphoneShare(int elapsed) const {
    if (modeFade_ == ModeFade::ToHeadphones) {
        return std::clamp(static_cast<float>(elapsed) / kModeFadeFrames, 0.0f, 1.0f);
    }
    return 1.0f - std::clamp(static_cast<float>(elapsed) / kModeFadeFrames, 0.0f, 1.0f);
}

void Mixer::Finish(uint32_t index) {
    Voice& v = voices_[index];
    v.active = false;
    status_[index].position.store(v.position, std::memory_order_relaxed);
    finished_[finishedCount_++] = index;
}

void Mixer::PublishEnded() {
    for (int i = 0; i < finishedCount_; ++i) status_[finished_[i]].ended.store(true, std::memory_order_release);
    finishedCount_ = 0;
}

inline void Mixer::PrefetchNext(const Voice& v) {
    // Ask for the next block's samples now: with many voices each reads its own stretch of memory,
    // more streams than the hardware prefetcher follows, so the mix would wait on RAM. Asked for
    // right after the voice is mixed, not in one burst for many voices, which would stall on the
    // core's queue of misses.
    const int64_t ahead = std::min<int64_t>(kMaxBlockFrames, v.frames - v.position);
    const bool pcm16 = v.pcm16[0] != nullptr;
    const int64_t bytes = ahead * static_cast<int64_t>(pcm16 ? sizeof(int16_t) : sizeof(float));
    for (int ch = 0; ch < v.channels; ++ch) {
        const char* p = pcm16 ? reinterpret_cast<const char*>(v.pcm16[ch] + v.position)
                              : reinterpret_cast<const char*>(v.data[ch] + v.position);
        for (int64_t b = 0; b < bytes; b += 64) __builtin_prefetch(p + b);
    }
    // The compiler counts a prefetch as no effect at all, and would drop a call that does nothing
    // else; this empty statement is an effect it must keep.
    asm volatile("");
}

float Mixer::EdgeShare(Voice& v, int n) {
    if (v.phase == Phase::Playing) {
        if (v.fadeInLeft == 0) return 1.0f;
        v.fadeInLeft = std::max(0, v.fadeInLeft - n);
        return 1.0f - static_cast<float>(v.fadeInLeft) / kEdgeFadeFrames;
    }
    if (v.phase == Phase::Paused) return 0.0f;
    // Pausing or stopping: down from where the gains are, reaching silence as the fade ends.
    if (v.fadeOutLeft <= n) {
        v.fadeOutLeft = 0;
        return 0.0f;
    }
    const float kept = static_cast<float>(v.fadeOutLeft - n) / static_cast<float>(v.fadeOutLeft);
    v.fadeOutLeft -= n;
    return kept;
}

bool Mixer::MixVoice(Voice& v, int n) {
    const bool sounding = v.phase == Phase::Playing;
    const float share = EdgeShare(v, n);
    // A fading voice glides from the gains it has reached; a sounding one towards those asked for.
    const float targetLeft = (sounding ? v.wantLeft : v.curLeft) * share;
    const float targetRight = (sounding ? v.wantRight : v.curRight) * share;
    const float targetGain = (sounding ? v.wantGain : v.binaural.gain) * share;
    Bus& bus = buses_[GroupIndex(v.group)];
    Route route{};
    route.left0 = v.curLeft;
    route.right0 = v.curRight;
    route.dl = (targetLeft - v.curLeft) / static_cast<float>(n);
    route.dr = (targetRight - v.curRight) / static_cast<float>(n);
    route.binaural = v.positional && v.group == kBinauralGroup && binaural_.On();
    route.both = route.binaural && modeFade_ != ModeFade::None;
    if (route.binaural) {
        binaural_.BeginVoice(v.binaural, BinauralVoice{targetGain, v.azimuth, v.far}, n);
    } else {
        bus.used = bus.dirty = true;
    }
    if (route.both) fadeUsed_ = true;
    for (int c = 0; c < 2; ++c) route.stereo[c] = route.both ? fadeBuffer_[c] : bus.buffer[c];

    bool ended = false;
    int done = 0;
    const bool whole = !route.binaural && !v.stream && v.position >= 0 && n <= v.frames - v.position;
    if (whole) {
        // Most blocks of most voices.
        QueueBlock(v, bus, route, n);
        done = n;
    } else {
        if (!route.binaural) Flush(bus, n);
        done = v.stream ? MixStream(v, route, n, ended) : MixClip(v, route, n, ended);
    }
    if (!v.loop && v.position >= v.frames) ended = true;
    if (!whole && !v.stream && !ended) PrefetchNext(v);
    if (sounding) {
        // The audio thread is the only writer: a plain store, not a locked add for every voice.
        auto& frames = groupFrames_[GroupIndex(v.group)];
        frames.store(frames.load(std::memory_order_relaxed) + done, std::memory_order_relaxed);
    }

    if (route.binaural) {
        // The stereo gains stay at 0 meanwhile, so a return to stereo fades in.
        binaural_.EndVoice(v.binaural);
        v.curLeft = route.both ? targetLeft : 0.0f;
        v.curRight = route.both ? targetRight : 0.0f;
    } else {
        v.curLeft = targetLeft;
        v.curRight = targetRight;
        v.binaural.gain = 0;
    }
    if (v.phase == Phase::Pausing && v.fadeOutLeft == 0) v.phase = Phase::Paused;
    if (v.phase == Phase::Stopping && v.fadeOutLeft == 0) ended = true;
    return !ended;
}

void Mixer::QueueBlock(Voice& v, Bus& bus, const Route& route, int n) {
    // A batch is of one kind (mono or stereo, float or 16-bit samples); a voice of another kind
    // mixes the batch first.
    Pending& queue = pending_[GroupIndex(v.group)];
    const bool pcm16 = v.pcm16[0] != nullptr;
    const bool stereo = v.channels == 2;
    if (queue.count > 0 && (queue.pcm16 != pcm16 || queue.stereo != stereo)) Flush(bus, n);
    queue.pcm16 = pcm16;
    queue.stereo = stereo;
    const int last = v.channels - 1;
    queue.blocks[queue.count++] =
        pcm16 ? PendingBlock{{v.pcm16[0] + v.position, v.pcm16[last] + v.position}, {v.curLeft, v.curRight}, {route.dl, route.dr}, &v}
              : PendingBlock{{v.data[0] + v.position, v.data[last] + v.position}, {v.curLeft, v.curRight}, {route.dl, route.dr}, &v};
    v.position += n;
    if (queue.count == kBatch) Flush(bus, n);
}

void Mixer::SendPiece(const Route& route, const float* left, const float* right, int at, int count, bool lasting, bool mono) {
    using namespace mixkernels;
    if (route.binaural) {
        if (mono) binaural_.AddMono(left, at, count, lasting);
        else binaural_.AddStereo(left, right, at, count);
        if (!route.both) return;
    }
    AddScaled(width_, route.stereo[0] + at, left, count, route.left0 + route.dl * static_cast<float>(at), route.dl);
    AddScaled(width_, route.stereo[1] + at, right, count, route.right0 + route.dr * static_cast<float>(at), route.dr);
}

int Mixer::MixStream(Voice& v, const Route& route, int n, bool& ended) {
    int done = 0;
    while (done < n) {
        if (v.position >= v.frames) {
            if (!v.loop || v.frames == 0) {
                ended = true;
                break;
            }
            v.position = 0;
        }
        const int seg = static_cast<int>(std::min<int64_t>(n - done, v.frames - v.position));
        // Asked before reading: whatever the feed held when it ended is read before the end is seen.
        const bool fedAll = v.stream->FeedEnded();
        const int got = static_cast<int>(v.stream->Read(streamScratch_, static_cast<size_t>(seg)));
        if (got == 0) {
            if (fedAll) {
                ended = true;   // a live stream played to its end
                break;
            }
            // The decoder is behind; before the first frame that is the normal start-up wait.
            if (v.streamStarted) v.stream->NoteUnderrun();
            break;
        }
        if (!v.streamStarted) {
            status_[static_cast<size_t>(&v - voices_)].firstFrame.store(blockStart_ + done + limiter_.Latency(),
                                                                      std::memory_order_release);
        }
        v.streamStarted = true;
        if (v.channels == 2) {
            for (int i = 0; i < got; ++i) {
                scratch_[0][i] = streamScratch_[2 * i];
                scratch_[1][i] = streamScratch_[2 * i + 1];
            }
        } else {
            std::memcpy(scratch_[0], streamScratch_, sizeof(float) * static_cast<size_t>(got));
        }
        SendPiece(route, scratch_[0], scratch_[v.channels - 1], done, got, false, v.channels == 1);
        v.position += got;
        done += got;
        if (got < seg) {
            v.stream->NoteUnderrun();
            break;
        }
    }
    return done;
}

int Mixer::MixClip(Voice& v, const Route& route, int n, bool& ended) {
    using namespace mixkernels;
    const bool pcm16 = v.pcm16[0] != nullptr;
    const bool mono = v.channels == 1;
    const int last = v.channels - 1;
    // A 16-bit mono voice's place for its widened piece, which the headphone renderer reads once
    // the block is finished (a loop wrapping in it goes on there).
    float* place = nullptr;
    if (route.binaural && pcm16 && mono) place = widened_.get() + static_cast<ptrdiff_t>(widenedUsed_++) * kMaxBlockFrames;
    int done = 0;
    while (done < n) {
        if (v.position >= v.frames) {
            if (!v.loop || v.frames == 0) {
                ended = true;
                break;
            }
            v.position = 0;
        }
        const int seg = static_cast<int>(std::min<int64_t>(n - done, v.frames - v.position));
        if (pcm16 && route.binaural) {
            // The renderer takes floats: a stereo piece goes in at once, a mono one is read later.
            float* left = mono ? place + done : scratch_[0] + done;
            float* right = mono ? left : scratch_[1] + done;
            Widen(width_, left, v.pcm16[0] + v.position, seg);
            if (!mono) Widen(width_, right, v.pcm16[1] + v.position, seg);
            SendPiece(route, left, right, done, seg, true, mono);
        } else if (pcm16) {
            AddScaled(width_, route.stereo[0] + done, v.pcm16[0] + v.position, seg, route.left0 + route.dl * static_cast<float>(done), route.dl);
            AddScaled(width_, route.stereo[1] + done, v.pcm16[last] + v.position, seg, route.right0 + route.dr * static_cast<float>(done), route.dr);
        } else {
            SendPiece(route, v.data[0] + v.position, v.data[last] + v.position, done, seg, true, mono);
        }
        v.position += seg;
        done += seg;
    }
    return done;
}

namespace {
template <class S, int C, bool Glide, class Block>
void AddBatch(KernelWidth w, float* left, float* right, const Block* blocks, int count, int n) {
    using namespace mixkernels;
    switch (count) {
    case 1: AddBlocks<1, S, C, Glide>(w, left, right, blocks, n); break;
    case 2: AddBlocks<2, S, C, Glide>(w, left, right, blocks, n); break;
    case 3: AddBlocks<3, S, C, Glide>(w, left, right, blocks, n); break;
    default: AddBlocks<4, S, C, Glide>(w, left, right, blocks, n); break;
    }
}
} // namespace

void Mixer::Flush(Bus& bus, int n) {
    Pending& queue = pending_[&bus - buses_];
    if (queue.count == 0) return;
    bool glide = false;
    for (int k = 0; k < queue.count; ++k) glide = glide || queue.blocks[k].step[0] != 0 || queue.blocks[k].step[1] != 0;
    float* left = bus.buffer[0];
    float* right = bus.buffer[1];
    const PendingBlock* blocks = queue.blocks;
    const int count = queue.count;
    switch ((queue.pcm16 ? 4 : 0) + (queue.stereo ? 2 : 0) + (glide ? 1 : 0)) {
    case 0: AddBatch<float, 1, false>(width_, left, right, blocks, count, n); break;
    case 1: AddBatch<float, 1, true>(width_, left, right, blocks, count, n); break;
    case 2: AddBatch<float, 2, false>(width_, left, right, blocks, count, n); break;
    case 3: AddBatch<float, 2, true>(width_, left, right, blocks, count, n); break;
    case 4: AddBatch<int16_t, 1, false>(width_, left, right, blocks, count, n); break;
    case 5: AddBatch<int16_t, 1, true>(width_, left, right, blocks, count, n); break;
    case 6: AddBatch<int16_t, 2, false>(width_, left, right, blocks, count, n); break;
    default: AddBatch<int16_t, 2, true>(width_, left, right, blocks, count, n); break;
    }
    static_assert(kBatch <= 4, "Flush mixes batches of up to four voices");
    for (int k = 0; k < queue.count; ++k) {
        const Voice& v = *queue.blocks[k].voice;
        if (v.loop || v.position < v.frames) PrefetchNext(v);
    }
    queue.count = 0;
}

void Mixer::ProcessBus(Bus& bus, int n) {
    using namespace mixkernels;
    const float a = bus.coeff;
    float* left = bus.buffer[0];
    float* right = bus.buffer[1];
    if (a < 1.0f) {
        // Two one-pole stages: 12 dB per octave above the cutoff.
        float y[2][2] = {{bus.state[0][0], bus.state[0][1]}, {bus.state[1][0], bus.state[1][1]}};
        LowPass2Stereo(width_, left, right, n, a, y);
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < 2; ++k) bus.state[c][k] = std::fabs(y[c][k]) < kDenormal ? 0.0f : y[c][k];
        }
    } else {
        // Open: the stages follow the signal, so closing the filter later starts without a jump.
        bus.state[0][0] = bus.state[0][1] = left[n - 1];
        bus.state[1][0] = bus.state[1][1] = right[n - 1];
    }
    if (bus.gainCur != 1.0f || bus.gainTarget != 1.0f) {
        const float dg = (bus.gainTarget - bus.gainCur) / static_cast<float>(n);
        Scale(width_, left, n, bus.gainCur, dg);
        Scale(width_, right, n, bus.gainCur, dg);
    }
    bus.gainCur = bus.gainTarget;
}

void Mixer::RenderBlock(float* out, int n) {
    using namespace mixkernels;
    // Only a bus written in the last block holds anything; it is cleared whole, so that a bus
    // left alone stays silent however long the next block it takes part in.
    for (auto& b : buses_) {
        if (b.dirty) std::memset(b.buffer, 0, sizeof b.buffer);
        b.used = false;
        b.dirty = false;
    }
    widenedUsed_ = 0;
    if (modeFade_ != ModeFade::None) {
        std::memset(fadeBuffer_, 0, sizeof fadeBuffer_);
        fadeUsed_ = false;
    }
    for (int i = 0; i < activeCount_;) {
        const uint32_t index = active_[i];
        Voice& v = voices_[index];
        if (v.phase == Phase::Paused) {
            ++i;
            continue;
        }
        if (MixVoice(v, n)) {
            status_[index].position.store(v.position, std::memory_order_relaxed);
            ++i;
        } else {
            Finish(index);
            active_[i] = active_[--activeCount_];
        }
    }
    for (auto& b : buses_) Flush(b, n);

    if (binaural_.On() && modeFade_ != ModeFade::None) {
        Bus& world = buses_[GroupIndex(kBinauralGroup)];
        const float x0 = HeadphoneShare(modeFadeElapsed_), x1 = HeadphoneShare(modeFadeElapsed_ + n);
        if (fadeUsed_) {
            const float dg = (x0 - x1) / static_cast<float>(n);
            AddScaled(width_, world.buffer[0], fadeBuffer_[0], n, 1.0f - x0, dg);
            AddScaled(width_, world.buffer[1], fadeBuffer_[1], n, 1.0f - x0, dg);
            world.used = world.dirty = true;
        }
        world.dirty = true;   // the renderer adds into the bus
        if (binaural_.Finish(n, world.buffer[0], world.buffer[1], x0, x1)) world.used = true;
        modeFadeElapsed_ += n;
        if (modeFadeElapsed_ >= kModeFadeFrames) {
            if (modeFade_ == ModeFade::ToStereo) binaural_.SetFilters(nullptr);
            modeFade_ = ModeFade::None;
        }
    } else if (binaural_.On()) {
        Bus& world = buses_[GroupIndex(kBinauralGroup)];
        world.dirty = true;
        if (binaural_.Finish(n, world.buffer[0], world.buffer[1])) world.used = true;
    }

    const float duckFrom = ducker_.Share();
    float duckTo = duckFrom;
    if (ducker_.On()) duckTo = ducker_.Advance(n);
    Bus& master = buses_[GroupIndex(MixerGroup::Master)];
    for (int g = 0; g < kMixerGroupCount; ++g) {
        if (g == static_cast<int>(GroupIndex(MixerGroup::Master))) continue;
        Bus& b = buses_[g];
        const bool ringing = b.state[0][0] != 0 || b.state[0][1] != 0 || b.state[1][0] != 0 || b.state[1][1] != 0;
        if (!b.used && !ringing) {
            b.gainCur = b.gainTarget;
            continue;
        }
        b.dirty = true;
        ProcessBus(b, n);
        if (duckFrom != 0 || duckTo != 0) {
            const auto group = static_cast<MixerGroup>(g);
            const float g0 = ducker_.Gain(group, duckFrom), g1 = ducker_.Gain(group, duckTo);
            if (g0 != 1.0f || g1 != 1.0f) {
                const float dg = (g1 - g0) / static_cast<float>(n);
                Scale(width_, b.buffer[0], n, g0, dg);
                Scale(width_, b.buffer[1], n, g0, dg);
            }
        }
        Add(width_, master.buffer[0], b.buffer[0], n);
        Add(width_, master.buffer[1], b.buffer[1], n);
    }
    master.dirty = true;
    ProcessBus(master, n);
    if (mono_) {
        // For one ear or one speaker: each side hears the whole field, at the loudness of the two.
        for (int i = 0; i < n; ++i) master.buffer[0][i] = master.buffer[1][i] = 0.5f * (master.buffer[0][i] + master.buffer[1][i]);
    }
    limiter_.Process(master.buffer[0], master.buffer[1], n);
    ClampInterleave(width_, out, master.buffer[0], master.buffer[1], n);
    if (capture_.load(std::memory_order_acquire)) {
        const size_t want = static_cast<size_t>(n) * kMixChannels;
        const size_t pushed = captureRing_.PushMany(out, want);
        if (pushed < want) captureDropped_.fetch_add(static_cast<int64_t>((want - pushed) / kMixChannels), std::memory_order_relaxed);
    }
    PublishEnded();
}

} // namespace engine
